#pragma once

#include "ui/BackgroundDrag.h"

#include <QWidget>

// A small borderless window dragged by its background once the pointer
// passed the drag distance; its top edge stays at or below the top of the
// screen. A click that does not move it asks for the main window.
class BaseWindow : public QWidget {
    Q_OBJECT
public:
    explicit BaseWindow(QWidget* parent = nullptr);

signals:
    // A click that did not move the window.
    void openMainWindowAsked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    BackgroundDrag drag_;
};

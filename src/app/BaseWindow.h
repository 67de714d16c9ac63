#pragma once

#include "ui/BackgroundDrag.h"

#include <QWidget>

// Told when a BaseWindow is clicked without being moved.
class BaseWindowDelegate {
public:
    virtual ~BaseWindowDelegate() = default;
    virtual void openMainWindow() = 0;
};

// A small borderless window dragged by its background once the pointer
// passed the drag distance; its top edge stays at or below the top of the
// screen. A click that does not move it asks its delegate to open the main
// window.
class BaseWindow : public QWidget {
    Q_OBJECT
public:
    explicit BaseWindow(QWidget* parent = nullptr);
    void setBaseWindowDelegate(BaseWindowDelegate* delegate) { delegate_ = delegate; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    BaseWindowDelegate* delegate_ = nullptr;
    BackgroundDrag drag_;
};

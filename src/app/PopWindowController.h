#pragma once

#include "app/BaseWindow.h"

#include <QObject>
#include <QPointer>

// Keeps a BaseWindow that brings the main window back when clicked (asks
// for it with reOpenWindowAsked) and then closes itself.
class PopWindowController : public QObject {
    Q_OBJECT
public:
    explicit PopWindowController(QObject* parent = nullptr);
    ~PopWindowController() override;

    BaseWindow* baseWindow() const { return baseWindow_; }
    void showWindow();
    void openMainWindow();

signals:
    void reOpenWindowAsked();

private:
    QPointer<BaseWindow> baseWindow_;
};

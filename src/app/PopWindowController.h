#pragma once

#include "app/BaseWindow.h"

#include <QObject>
#include <QPointer>

// Keeps a BaseWindow that brings the main window back when clicked (posts
// "reOpenWindow") and then closes itself.
class PopWindowController : public QObject, public BaseWindowDelegate {
    Q_OBJECT
public:
    explicit PopWindowController(QObject* parent = nullptr);
    ~PopWindowController() override;

    BaseWindow* baseWindow() const { return baseWindow_; }
    void showWindow();
    void openMainWindow() override;

private:
    QPointer<BaseWindow> baseWindow_;
};

/*
 * Places a window in the top right corner of the primary screen, and on its request emits a
 * signal, then closes it.
 */
#include "app/PopWindowController.h"

#include <QGuiApplication>
#include <QScreen>

PopWindowController::PopWindowController(QObject* parent) : QObject(parent), baseWindow_(new BaseWindow)
{
    connect(baseWindow_, &BaseWindow::openMainWindowAsked, this, &PopWindowController::openMainWindow);
}

PopWindowController::~PopWindowController()
{
    // Created without a parent, so it is deleted here; the QPointer is null if the window went
    // earlier.
    delete baseWindow_;
}

void PopWindowController::showWindow()
{
    if (!baseWindow_)
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        baseWindow_->move(area.right() - baseWindow_->width() - 24, area.top() + 24);
    }
    baseWindow_->show();
    baseWindow_->raise();
}

void PopWindowController::openMainWindow()
{
    emit reOpenWindowAsked();
    if (baseWindow_)
        baseWindow_->close();
}

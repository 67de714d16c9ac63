#include "app/PopWindowController.h"

#include "base/NotificationCenter.h"

#include <QGuiApplication>
#include <QScreen>

PopWindowController::PopWindowController(QObject* parent) : QObject(parent), baseWindow_(new BaseWindow)
{
    baseWindow_->setBaseWindowDelegate(this);
}

PopWindowController::~PopWindowController()
{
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
    NotificationCenter::defaultCenter().post(QStringLiteral("reOpenWindow"), this);
    if (baseWindow_)
        baseWindow_->close();
}

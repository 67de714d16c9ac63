/*
 * Builds an application dialog on AttachedWindow, made modal at construction. popLook starts from
 * the base's lightLook for the system version and overrides its opacity, colours and hiding.
 */
#include "ui/PopStatusAttachedWindow.h"

#include "base/format/Format.h"

#include <QGuiApplication>
#include <QScreen>

PopStatusAttachedWindow::PopStatusAttachedWindow(QWidget* view, const QPointF& point, QWidget* window, int side, qreal distance)
    : AttachedWindow(view, point, window, side, distance, popLook(PublicUtilities::getSystemVersion()), Qt::Dialog)
{
    setModal(true);
}

AttachedWindow::Look PopStatusAttachedWindow::popLook(qint32 version)
{
    Look look = lightLook(version);
    look.windowAlpha = 1.0;
    look.backgroundColor = getColor(255, 255, 255, lightAlpha(version));
    look.borderColor = getColor(0, 0, 0, 0.3f);
    look.hideOnResignKey = true;
    return look;
}

void PopStatusAttachedWindow::centerOnScreen()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Half the size is taken off the centre: 400 by 300 around (960, 540) goes to (760, 390).
    move(available.center() - QPoint(width() / 2, height() / 2));
}

/*
 * Gives AttachedWindow a pale blue look and an ordinary window's type, overriding parts of the
 * base's lightLook for the system version.
 */
#include "ui/StatusAttachedWindow.h"

#include "base/format/Format.h"

StatusAttachedWindow::StatusAttachedWindow(QWidget* view, const QPointF& point, QWidget* window, int side, qreal distance)
    : AttachedWindow(view, point, window, side, distance, hostLook(PublicUtilities::getSystemVersion()), Qt::Window)
{
}

AttachedWindow::Look StatusAttachedWindow::hostLook(qint32 version)
{
    const float a = lightAlpha(version);
    Look look = lightLook(version);
    look.windowAlpha = 0.99;
    look.backgroundColor = getColor(223, 231, 251, a);
    // From 1016 on the border shares the fill's alpha; below that it stays at 0.3.
    look.borderColor = version >= 1016 ? getColor(51, 57, 81, a) : getColor(0, 0, 0, 0.3f);
    look.hideOnResignKey = false;
    return look;
}

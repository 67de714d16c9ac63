/*
 * Sets up a non-modal attached window with a pale blue background, its look chosen by system
 * version. hostLook runs before the base is built, so it must not depend on the object.
 */
#include "statuspanel/StatusAttachedWindow.h"

#include "shell/format/Format.h"

StatusAttachedWindow::StatusAttachedWindow(QWidget* view, const QPointF& point, QWidget* window, int side, qreal distance)
    : AttachedWindow(view, point, window, side, distance, hostLook(PublicUtilities::getSystemVersion()), Qt::Window)
{
    if (PublicUtilities::getSystemVersion() >= 1010)
        setWindowBackgroundBlurRadius(400);
}

AttachedWindow::Look StatusAttachedWindow::hostLook(qint32 version)
{
    const float a = version >= 1009 ? 0.9f : 0.98f;
    Look look;
    look.windowAlpha = 0.99;
    look.backgroundColor = getColor(223, 231, 251, a);
    // From 1016 the border shares the background's alpha, 0.9; below that it is black at 0.3.
    look.borderColor = version >= 1016 ? getColor(51, 57, 81, a) : getColor(0, 0, 0, 0.3f);
    look.borderWidth = 0;
    look.viewMargin = 1;
    look.arrowBaseWidth = 15;
    look.arrowHeight = 10;
    look.cornerRadius = 8;
    look.movableByBackground = true;
    // Losing the focus does not hide this window.
    look.hideOnResignKey = false;
    return look;
}

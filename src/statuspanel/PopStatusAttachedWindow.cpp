/*
 * Sets up a modal attached dialog whose look depends on the system version, and can centre it.
 * popLook supplies an argument of the base constructor, so it runs before the object exists and
 * must not use its state.
 */
#include "statuspanel/PopStatusAttachedWindow.h"

#include "shell/format/Format.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

PopStatusAttachedWindow::PopStatusAttachedWindow(QWidget* view, const QPointF& point, QWidget* window, int side, qreal distance)
    : AttachedWindow(view, point, window, side, distance, popLook(PublicUtilities::getSystemVersion()), Qt::Dialog)
{
    setModal(true);
    if (PublicUtilities::getSystemVersion() >= 1010)
        setWindowBackgroundBlurRadius(400);
}

AttachedWindow::Look PopStatusAttachedWindow::popLook(qint32 version)
{
    // Version 1008 gets 0.98 and no blur, 1009 gets 0.9 and no blur, 1010 gets 0.9 with blur.
    const float a = version >= 1009 ? 0.9f : 0.98f;
    Look look;
    look.windowAlpha = 1.0;
    look.backgroundColor = getColor(255, 255, 255, a);
    look.borderColor = getColor(0, 0, 0, 0.3f);
    look.borderWidth = 0;
    look.viewMargin = 1;
    look.arrowBaseWidth = 15;
    look.arrowHeight = 10;
    look.cornerRadius = 8;
    look.movableByBackground = true;
    look.hideOnResignKey = true;
    return look;
}

void PopStatusAttachedWindow::centerOnScreen()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // An available area of 1920x1080 at the origin has its centre at (959, 539), so a 400x300
    // window goes to (759, 389).
    move(available.center() - QPoint(width() / 2, height() / 2));
}

void PopStatusAttachedWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape closes a dialog like its close button does.
    QDialog::keyPressEvent(event);
}

/*
 * Hands the AttachedWindow base one fixed dark look and flags that make a tool window kept above
 * others; behaviour comes from the base.
 */
#include "ui/MStatusAttachedWindow.h"

#include "base/format/Format.h"

MStatusAttachedWindow::MStatusAttachedWindow(QWidget* view, const QPointF& point, QWidget* window, int side, qreal distance)
    : AttachedWindow(view, point, window, side, distance, panelLook(), Qt::Tool | Qt::WindowStaysOnTopHint)
{
}

AttachedWindow::Look MStatusAttachedWindow::panelLook()
{
    Look look;
    look.windowAlpha = 1.0;
    // Fill and border share one colour; the fill alone is slightly see-through.
    look.backgroundColor = getColor(49, 50, 53, 0.9f);
    look.borderColor = getColor(49, 50, 53, 1.0f);
    look.borderWidth = 0.1;
    look.viewMargin = 2;
    look.cornerRadius = 10;
    look.movableByBackground = false;
    look.hideOnResignKey = true;
    return look;
}

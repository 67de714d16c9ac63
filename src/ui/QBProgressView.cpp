/*
 * Paints just the rounded track, at 20% black (51 of 255); the fill is a child widget drawn above
 * it and sized by ProgressTrack.
 */
#include "ui/QBProgressView.h"

#include "ui/NSProgressBar.h"

#include <QPainter>
#include <QPainterPath>

QBProgressView::QBProgressView(QWidget* parent) : ProgressTrack(new NSProgressBar, parent) {}

void QBProgressView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 3, 3);
    painter.fillPath(path, QColor(0, 0, 0, 51));
}

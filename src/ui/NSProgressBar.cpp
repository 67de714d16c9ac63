/*
 * Paints the widget's whole area as a rounded bar; the gradient spans the current width, so both
 * end colours show however short the bar is.
 */
#include "ui/NSProgressBar.h"

#include "base/format/Format.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

void NSProgressBar::paintEvent(QPaintEvent*)
{
    if (width() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, getColor(79, 157, 254, 1));
    gradient.setColorAt(1, getColor(51, 98, 229, 1));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 3, 3);
    painter.fillPath(path, gradient);
}

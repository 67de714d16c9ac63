/*
 * Paints the bar in a colour picked from its own width, not from a percentage: 159 gives blue and
 * 160 amber, whatever the track's length.
 */
#include "ui/TMProgressBar.h"

#include "base/format/Format.h"

#include <QPainter>
#include <QPainterPath>

QColor TMProgressBar::fillColor() const
{
    return width() < 160 ? getColor(89, 143, 255, 1) : getColor(255, 192, 6, 1);
}

void TMProgressBar::paintEvent(QPaintEvent*)
{
    if (width() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 2, 2);
    painter.fillPath(path, fillColor());
}

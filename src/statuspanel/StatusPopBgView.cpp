#include "statuspanel/StatusPopBgView.h"

#include "base/format/Format.h"

#include <QPainter>
#include <QPainterPath>

void StatusPopBgView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 15, 15);
    painter.fillPath(path, getColor(60, 62, 66, 1));
    // A hairline keeps the pop-up apart from the panel of nearly the same grey.
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
    painter.drawPath(path);
}

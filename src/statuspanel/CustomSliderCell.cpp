/*
 * Computes a fill height from a value on 0..1 and paints it over the track, using the colours and
 * radius held as public members.
 */
#include "statuspanel/CustomSliderCell.h"

#include "base/format/Format.h"

#include <QPainter>
#include <QPainterPath>

CustomSliderCell::CustomSliderCell()
    : sliderProgressColor(getColor(57, 184, 251, 1))
    , sliderBackgroundColor(getColor(51, 58, 72, 1))
    , sliderKnobColor(getColor(51, 153, 255, 1))
{
}

// Values outside the range are clamped: 0.5 gives 42.5, 1.4 gives 85.
qreal CustomSliderCell::filledHeight(double value)
{
    // The track is 85 points tall, so a full value fills it. (Scaling the
    // volume slider by 0.85 instead would leave it visibly empty.)
    return qBound(0.0, value, 1.0) * 85.0;
}

void CustomSliderCell::draw(QPainter& painter, const QRectF& cellFrame, double value, bool highlighted) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    // The 4-point track starts 8 in, which centres it in a 20-point frame.
    track.addRoundedRect(QRectF(cellFrame.x() + 8, cellFrame.y(), 4, cellFrame.height()), sliderBarRadius, sliderBarRadius);
    painter.fillPath(track, sliderBackgroundColor);
    const qreal h = filledHeight(value);
    if (h > 0) {
        QPainterPath filled;
        // y grows downwards, so the top is the frame's bottom less h: in an 85-point frame a fill
        // of 42.5 starts at 42.5.
        filled.addRoundedRect(QRectF(cellFrame.x() + 8, cellFrame.y() + cellFrame.height() - h, 4, h), sliderBarRadius, sliderBarRadius);
        painter.fillPath(filled, highlighted ? sliderProgressColor.lighter(115) : sliderProgressColor);
    }
    painter.restore();
}

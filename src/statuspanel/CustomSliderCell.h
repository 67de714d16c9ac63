#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// How a vertical pop-up slider is drawn: a thin rounded track with the
// filled part rising from the bottom; no knob.
class CustomSliderCell {
public:
    CustomSliderCell();

    QColor sliderProgressColor;
    QColor sliderBackgroundColor;
    QColor sliderKnobColor;
    qreal sliderBarRadius = 2;
    qreal sliderKnobWidth = 2;
    qreal sliderKnobHeight = 2;
    // "sound" for the volume slider.
    QString identifier;

    // Height of the filled part for a value on 0..1.
    static qreal filledHeight(double value);
    void draw(QPainter& painter, const QRectF& cellFrame, double value, bool highlighted) const;
};

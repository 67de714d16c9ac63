/*
 * Converts a percentage into the width of a child bar and repeats this on each resize from the
 * stored, unclamped value.
 */
#include "ui/ProgressTrack.h"

ProgressTrack::ProgressTrack(QWidget* bar, QWidget* parent) : QWidget(parent), bar_(bar)
{
    bar_->setParent(this);
    bar_->setGeometry(0, 0, 0, height());
}

void ProgressTrack::changeProgressValue(float percentage)
{
    percentage_ = percentage;
    const float trackWidth = float(width());
    float w = trackWidth * (percentage / 100.0f);
    // In a track 200 wide, 99.6% gives 199.2, which becomes 200; 150% is capped here too.
    if (w > trackWidth - 1)
        w = trackWidth;
    // The negated test catches NaN as well as negative values.
    if (!(w > 0))
        w = 0;
    bar_->setGeometry(0, 0, qRound(w), height());
    bar_->update();
    update();
}

void ProgressTrack::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keep the bar proportional when the track is laid out anew.
    changeProgressValue(percentage_);
}

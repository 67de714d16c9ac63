/*
 * Paints the pale track and gives ProgressTrack a new TMProgressBar to size as the fill.
 */
#include "ui/TMProgressView.h"

#include "base/format/Format.h"
#include "ui/TMProgressBar.h"

#include <QPainter>
#include <QPainterPath>

TMProgressView::TMProgressView(QWidget* parent) : ProgressTrack(new TMProgressBar, parent) {}

TMProgressBar* TMProgressView::bar() const
{
    // The cast holds because the constructor passed a TMProgressBar and ProgressTrack offers no
    // way to swap it.
    return static_cast<TMProgressBar*>(pProgress1());
}

void TMProgressView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 2, 2);
    painter.fillPath(path, getColor(225, 226, 235, 1));
}

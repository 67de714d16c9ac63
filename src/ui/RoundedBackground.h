#pragma once

#include "ui/AttachedWindow.h"

#include <QRect>

class QPainter;

// An attached window's rounded, bordered background. Qt hands an
// antialiased fill of more than a few dozen rows to its own thread pool and
// waits for it: on a busy machine the window's thread then sleeps for
// milliseconds at every paint. Along a straight edge the background is the
// same in every row or column, so it is drawn once per look and pixel ratio
// at its smallest (two corners and a little between them each way) and a
// paint copies the four corners and stretches the edges and the middle,
// which Qt does on the calling thread.
namespace RoundedBackground {

// Draws the pieces for the look at that ratio, unless already drawn. Any
// thread: a warm-up can take the drawing off the window's thread.
void prepare(const AttachedWindow::Look& look, qreal ratio);
// Paints the background into area. A fractional ratio, or an area too small
// for two corners, takes the whole path instead.
void paint(QPainter& painter, const QRect& area, const AttachedWindow::Look& look, qreal ratio);
// The background drawn as one antialiased path, as the pieces are cut from.
void paintPath(QPainter& painter, const QRectF& area, const AttachedWindow::Look& look);

} // namespace RoundedBackground

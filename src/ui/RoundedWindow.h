#pragma once

#include <QtGlobal>

class QWidget;

// Rounded corners for a borderless window. With a compositor the window is
// translucent and paints its own rounded background; on a plain X11 display
// translucent pixels come out black, so the window is cut to the rounded
// shape instead.
namespace RoundedWindow {

// Whether the display blends translucent windows (always off X11).
bool compositingActive();
// Sets up the window for one or the other; call once, before it is shown.
void setUp(QWidget* window);
// Follows the window's size with its mask where one is needed; call on every
// resize with the radius the window paints.
void updateShape(QWidget* window, qreal radius);

} // namespace RoundedWindow

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// What the window system lets a client do with its own top-level windows.
namespace WindowSystem {

// X11 moves a window where the program asks; Wayland leaves placement to
// the compositor, which puts a window relative to its transient parent.
bool placesTopLevels();
// Top-left of a panel of this size at the top right of a screen's area.
QPoint topRightCorner(const QRect& area, const QSize& panel, int margin);

} // namespace WindowSystem

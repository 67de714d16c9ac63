/*
 * Detects Wayland by platform name and computes a panel's corner position.
 */
#include "ui/WindowSystem.h"

#include <QGuiApplication>

namespace WindowSystem {

bool placesTopLevels()
{
    // "wayland", "wayland-egl", "wayland-brcm"...
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QPoint topRightCorner(const QRect& area, const QSize& panel, int margin)
{
    // QRect::right() is the last pixel, hence the 1; a panel too wide stays at the left edge.
    return QPoint(qMax(area.left(), area.right() + 1 - margin - panel.width()), area.top() + margin);
}

} // namespace WindowSystem

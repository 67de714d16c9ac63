#pragma once

#include "ui/AttachedWindow.h"

// The host of the main window: light blue, movable by its background; it asks
// to be hidden (hideAsked) when it is about to close.
class StatusAttachedWindow : public AttachedWindow {
    Q_OBJECT
public:
    StatusAttachedWindow(QWidget* view, const QPointF& point, QWidget* window, int side, qreal distance);
    static Look hostLook(qint32 version);
};

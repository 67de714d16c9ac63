#pragma once

#include "ui/AttachedWindow.h"

// The dark status panel under the tray icon; it asks to be hidden (hideAsked)
// when it loses key status.
class MStatusAttachedWindow : public AttachedWindow {
    Q_OBJECT
public:
    MStatusAttachedWindow(QWidget* view, const QPointF& point, QWidget* window, int side, qreal distance);
    static Look panelLook();
};

#pragma once

#include "ui/AttachedWindow.h"

// Every dialog: white, centred, run modally with exec(); closing it by any
// means ends the modal run.
class PopStatusAttachedWindow : public AttachedWindow {
    Q_OBJECT
public:
    PopStatusAttachedWindow(QWidget* view, const QPointF& point, QWidget* window, int side, qreal distance);
    static Look popLook(qint32 version);

    // Centres the window on the screen it is on (the primary one by default).
    void centerOnScreen();
};

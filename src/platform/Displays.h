#pragma once

#include "base/Result.h"

#include <QList>
#include <QtGlobal>

// The active displays and their "brightness" parameter (0..1). A failure
// carries the platform's error number as its status, the number the
// brightness messages print.
class Displays {
public:
    // How low a write may go.
    enum class Floor {
        KeepLit,   // never below the lowest level that keeps the backlight on
        AllowOff,  // 0 may switch the backlight off
    };

    virtual ~Displays() = default;

    // Up to maxDisplays active displays in the platform's order.
    virtual ResultOf<QList<quint32>> activeDisplays(int maxDisplays) = 0;
    virtual bool hasCurrentMode(quint32 display) = 0;
    virtual ResultOf<float> brightness(quint32 display) = 0;
    virtual Result setBrightness(quint32 display, float brightness, Floor floor) = 0;
};

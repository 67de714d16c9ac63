#pragma once

#include <QList>
#include <QtGlobal>

// The active displays and their "brightness" parameter (0..1). Calls answer
// 0 on success or the platform's error number.
class Displays {
public:
    virtual ~Displays() = default;

    // Up to maxDisplays active displays in the platform's order.
    virtual int activeDisplays(QList<quint32>& displays, int maxDisplays) = 0;
    virtual bool hasCurrentMode(quint32 display) = 0;
    virtual int getBrightness(quint32 display, float& brightness) = 0;
    virtual int setBrightness(quint32 display, float brightness) = 0;
};

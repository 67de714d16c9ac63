#pragma once

#include "platform/Displays.h"

// CoreGraphics and IOKit are not reachable from this build: the display list
// cannot be read (kCGErrorFailure).
class MacDisplays : public Displays {
public:
    int activeDisplays(QList<quint32>& displays, int) override
    {
        displays.clear();
        return 1000;
    }
    bool hasCurrentMode(quint32) override { return false; }
    int getBrightness(quint32, float&) override { return 1000; }
    int setBrightness(quint32, float) override { return 1000; }
};

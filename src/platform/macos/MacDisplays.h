#pragma once

#include "platform/Displays.h"

// CoreGraphics and IOKit are not reachable from this build: the display list
// cannot be read (kCGErrorFailure).
class MacDisplays : public Displays {
public:
    ResultOf<QList<quint32>> activeDisplays(int) override { return unavailable(); }
    bool hasCurrentMode(quint32) override { return false; }
    ResultOf<float> brightness(quint32) override { return unavailable(); }
    Result setBrightness(quint32, float, Floor) override { return unavailable(); }

private:
    static constexpr int kCGErrorFailure = 1000;
    static Result unavailable() { return Result::failure(QStringLiteral("CoreGraphics is not available in this build"), kCGErrorFailure); }
};

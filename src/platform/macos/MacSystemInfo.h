#pragma once

#include "platform/SystemInfo.h"

class Platform;

class MacSystemInfo : public SystemInfo {
public:
    explicit MacSystemInfo(Platform& platform) : platform_(platform) {}
    // From "sw_vers -productVersion".
    bool systemVersion(quint32& major, quint32& minor, quint32& bugFix, long& errorCode) override;

private:
    Platform& platform_;
};

#pragma once

#include "platform/SystemInfo.h"

class LinuxSystemInfo : public SystemInfo {
public:
    // The feature level 15.0: every version gate takes its newest path.
    bool systemVersion(quint32& major, quint32& minor, quint32& bugFix, long& errorCode) override;
};

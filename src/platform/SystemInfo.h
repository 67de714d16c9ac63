#pragma once

#include <QtGlobal>

// Facts about the running machine and system.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;

    // Major, minor and bug-fix number of the running system; false with an
    // error code when they cannot be obtained.
    virtual bool systemVersion(quint32& major, quint32& minor, quint32& bugFix, long& errorCode) = 0;
};

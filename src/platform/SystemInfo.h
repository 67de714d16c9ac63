#pragma once

#include <QString>
#include <QtGlobal>

// Facts about the running machine and system.
class SystemInfo {
public:
    struct HardwareUuid {
        // False when the machine's identity service is missing.
        bool serviceFound = false;
        // Null when the identifier cannot be read.
        QString uuid;
    };

    virtual ~SystemInfo() = default;

    // Major, minor and bug-fix number of the running system; false with an
    // error code when they cannot be obtained.
    virtual bool systemVersion(quint32& major, quint32& minor, quint32& bugFix, long& errorCode) = 0;

    virtual QString loginName();
    // The user's account picture; null when there is none.
    virtual QString userPicturePath() = 0;
    virtual HardwareUuid hardwareUuid() = 0;
};

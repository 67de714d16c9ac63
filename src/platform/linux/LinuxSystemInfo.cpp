#include "platform/linux/LinuxSystemInfo.h"

bool LinuxSystemInfo::systemVersion(quint32& major, quint32& minor, quint32& bugFix, long& errorCode)
{
    major = 15;
    minor = 0;
    bugFix = 0;
    errorCode = 0;
    return true;
}

#include "platform/SystemInfo.h"

#include <pwd.h>
#include <unistd.h>

QString SystemInfo::loginName()
{
    if (const passwd* entry = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

/*
 * Reads names from the system: loginName() goes by the effective user and falls back to USER
 * without an account entry.
 */
#include "platform/SystemInfo.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

QString SystemInfo::loginName()
{
    if (const passwd* entry = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QString SystemInfo::machineType()
{
    utsname names;
    return ::uname(&names) == 0 ? QString::fromLocal8Bit(names.machine) : QString();
}

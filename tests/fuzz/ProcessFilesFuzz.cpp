// A process's /proc files as the task manager reads them, each reader given
// the same bytes: stat, cgroup (and the scope's desktop-file ID), environ
// and cmdline.
#include "FuzzSupport.h"

#include "platform/linux/LinuxRunningApps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray contents = Fuzz::bytes(data, size);
    parseProcessId(contents);
    LinuxRunningApps::parseStat(contents);
    LinuxRunningApps::desktopIdOfScope(LinuxRunningApps::scopeOfCgroup(contents));
    LinuxRunningApps::environmentValue(contents, "GIO_LAUNCHED_DESKTOP_FILE");
    parseProcessId(LinuxRunningApps::environmentValue(contents, "GIO_LAUNCHED_DESKTOP_FILE_PID"));
    LinuxRunningApps::commandLine(contents);
    return 0;
}

/*
 * Builds the Linux implementation behind each platform interface, so that callers deal only with
 * the base types. Every method makes a new object and hands over its ownership; nothing is cached.
 * Some implementations are given the profile itself, the others are built without arguments.
 */
#include "platform/linux/LinuxStandardFolders.h"
#include "platform/linux/LinuxInstalledApps.h"
#include "platform/linux/LinuxPrivilegedRunner.h"
#include "platform/linux/LinuxProfile.h"
#include "platform/linux/LinuxDiskTool.h"
#include "platform/linux/LinuxMountEvents.h"
#include "platform/linux/LinuxUserNotifications.h"

#include "platform/linux/LinuxLoginItems.h"
#include "platform/TempDirs.h"
#include "platform/linux/LinuxAudio.h"
#include "platform/linux/LinuxDisplays.h"
#include "platform/linux/LinuxBluetooth.h"
#include "platform/linux/LinuxPower.h"
#include "platform/linux/LinuxRunningApps.h"
#include "platform/linux/LinuxScriptHost.h"
#include "platform/linux/LinuxSmcTransport.h"
#include "platform/linux/LinuxSwitchBackend.h"
#include "platform/linux/LinuxSystemInfo.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/LinuxTrash.h"

#include <unistd.h>

// Lists the candidate folders in order of preference, the session's runtime folder before /tmp.
std::unique_ptr<TempDirs> LinuxProfile::makeTempDirs()
{
    QStringList candidates;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // With an empty variable the first candidate would become "/zelvorn" in the root folder.
    if (!runtime.isEmpty())
        candidates << runtime + QStringLiteral("/zelvorn");
    // The user id keeps users apart in the shared /tmp: user 1000 gets /tmp/zelvorn-1000.
    candidates << QStringLiteral("/tmp/zelvorn-%1").arg(::geteuid());
    return std::make_unique<TempDirs>(candidates);
}

std::unique_ptr<ScriptHost> LinuxProfile::makeScriptHost()
{
    return std::make_unique<LinuxScriptHost>();
}

std::unique_ptr<SystemInfo> LinuxProfile::makeSystemInfo()
{
    return std::make_unique<LinuxSystemInfo>(*this);
}

std::unique_ptr<Power> LinuxProfile::makePower()
{
    // A display sleep id is not stored in the object, so destroying it does not release the id.
    return std::make_unique<LinuxPower>();
}

std::unique_ptr<Workspace> LinuxProfile::makeWorkspace()
{
    return std::make_unique<LinuxWorkspace>();
}

std::unique_ptr<LoginItems> LinuxProfile::makeLoginItems()
{
    // The folders are worked out on each call, so several of these objects see the same entries.
    return std::make_unique<LinuxLoginItems>();
}

std::unique_ptr<SmcTransport> LinuxProfile::makeSmcTransport()
{
    return std::make_unique<LinuxSmcTransport>(*this);
}

std::unique_ptr<Audio> LinuxProfile::makeAudio()
{
    return std::make_unique<LinuxAudio>();
}

std::unique_ptr<Displays> LinuxProfile::makeDisplays()
{
    return std::make_unique<LinuxDisplays>(*this);
}

std::unique_ptr<RunningApps> LinuxProfile::makeRunningApps()
{
    return std::make_unique<LinuxRunningApps>(*this);
}

std::unique_ptr<SwitchBackend> LinuxProfile::makeSwitchBackend()
{
    return std::make_unique<LinuxSwitchBackend>();
}

std::unique_ptr<Bluetooth> LinuxProfile::makeBluetooth()
{
    return std::make_unique<LinuxBluetooth>();
}

std::unique_ptr<DiskTool> LinuxProfile::makeDiskTool()
{
    return std::make_unique<LinuxDiskTool>();
}

std::unique_ptr<MountEvents> LinuxProfile::makeMountEvents()
{
    // The object stays silent until its start() has succeeded.
    return std::make_unique<LinuxMountEvents>();
}

std::unique_ptr<UserNotifications> LinuxProfile::makeUserNotifications()
{
    return std::make_unique<LinuxUserNotifications>();
}

std::unique_ptr<StandardFolders> LinuxProfile::makeStandardFolders()
{
    return std::make_unique<LinuxStandardFolders>();
}

std::unique_ptr<InstalledApps> LinuxProfile::makeInstalledApps()
{
    return std::make_unique<LinuxInstalledApps>();
}

std::unique_ptr<PrivilegedRunner> LinuxProfile::makePrivilegedRunner()
{
    // pkexec is looked up at each run, so this works where it is not installed and the failure
    // shows only when something is run.
    return std::make_unique<LinuxPrivilegedRunner>();
}

std::unique_ptr<Trash> LinuxProfile::makeTrash()
{
    return std::make_unique<LinuxTrash>(*this);
}

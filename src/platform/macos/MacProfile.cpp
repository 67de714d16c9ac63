/*
 * Creates the macOS implementation of each platform service. Every factory returns a new object
 * that the caller owns, and nothing is cached here. Factories that pass *this give the service
 * access to the profile; MacPower, MacLoginItems and MacDiskTool keep it as a reference, so the
 * profile must outlive them. Services this build cannot provide are still real objects whose
 * requests fail, so callers need no separate null case for them.
 */
#include "platform/macos/MacStandardFolders.h"
#include "platform/macos/MacInstalledApps.h"
#include "platform/macos/MacPrivilegedRunner.h"
#include "platform/macos/MacProfile.h"
#include "platform/macos/MacDiskTool.h"
#include "platform/macos/MacDiskEvents.h"

#include "platform/macos/MacLoginItems.h"
#include "platform/TempDirs.h"
#include "platform/macos/MacAudio.h"
#include "platform/macos/MacDisplays.h"
#include "platform/macos/MacBluetooth.h"
#include "platform/macos/MacPower.h"
#include "platform/macos/MacRunningApps.h"
#include "platform/macos/MacScriptHost.h"
#include "platform/macos/MacSmcTransport.h"
#include "platform/macos/MacSwitchBackend.h"
#include "platform/macos/MacSystemInfo.h"
#include "platform/macos/MacWorkspace.h"
#include "platform/macos/MacTrash.h"

#include <unistd.h>

std::unique_ptr<TempDirs> MacProfile::makeTempDirs()
{
    // $TMPDIR is the per-user private folder on a Mac.
    QStringList candidates;
    QString tmp = qEnvironmentVariable("TMPDIR");
    // Trailing slashes are removed so that paths built from this one do not double them:
    // "/var/folders/T//" becomes "/var/folders/T". The size test keeps a lone "/" from becoming
    // empty.
    while (tmp.size() > 1 && tmp.endsWith(QLatin1Char('/')))
        tmp.chop(1);
    if (!tmp.isEmpty())
        candidates << tmp;
    // Added in every case, after TMPDIR, so the list is never empty. The effective user id keeps
    // users apart in the shared /tmp, for example "/tmp/zelvorn-501" for user 501.
    candidates << QStringLiteral("/tmp/zelvorn-%1").arg(::geteuid());
    return std::make_unique<TempDirs>(candidates);
}

std::unique_ptr<ScriptHost> MacProfile::makeScriptHost()
{
    return std::make_unique<MacScriptHost>(*this);
}

std::unique_ptr<SystemInfo> MacProfile::makeSystemInfo()
{
    return std::make_unique<MacSystemInfo>(*this);
}

// Ids for holding the display awake belong to the object that issued them, so release them through
// the same instance. Destroying it ends its holds.
std::unique_ptr<Power> MacProfile::makePower()
{
    return std::make_unique<MacPower>(*this);
}

std::unique_ptr<Workspace> MacProfile::makeWorkspace()
{
    return std::make_unique<MacWorkspace>(*this);
}

std::unique_ptr<LoginItems> MacProfile::makeLoginItems()
{
    return std::make_unique<MacLoginItems>(*this);
}

std::unique_ptr<SmcTransport> MacProfile::makeSmcTransport()
{
    return std::make_unique<MacSmcTransport>();
}

std::unique_ptr<Audio> MacProfile::makeAudio()
{
    return std::make_unique<MacAudio>();
}

std::unique_ptr<Displays> MacProfile::makeDisplays()
{
    return std::make_unique<MacDisplays>();
}

std::unique_ptr<RunningApps> MacProfile::makeRunningApps()
{
    return std::make_unique<MacRunningApps>(*this);
}

std::unique_ptr<SwitchBackend> MacProfile::makeSwitchBackend()
{
    return std::make_unique<MacSwitchBackend>();
}

std::unique_ptr<Bluetooth> MacProfile::makeBluetooth()
{
    return std::make_unique<MacBluetooth>();
}

// The lock that keeps diskutil runs apart lives in the object, so only calls through the same
// instance wait for one another.
std::unique_ptr<DiskTool> MacProfile::makeDiskTool()
{
    return std::make_unique<MacDiskTool>(*this);
}

// The object is created without error; that mount notifications are unavailable shows only when
// start() fails.
std::unique_ptr<MountEvents> MacProfile::makeMountEvents()
{
    return std::make_unique<MacMountEvents>();
}

std::unique_ptr<UserNotifications> MacProfile::makeUserNotifications()
{
    return std::make_unique<MacUserNotifications>();
}

std::unique_ptr<StandardFolders> MacProfile::makeStandardFolders()
{
    return std::make_unique<MacStandardFolders>(*this);
}

// Takes no profile: the folders to search are used exactly as the caller gives them, without
// passing through toolPath().
std::unique_ptr<InstalledApps> MacProfile::makeInstalledApps()
{
    return std::make_unique<MacInstalledApps>();
}

std::unique_ptr<PrivilegedRunner> MacProfile::makePrivilegedRunner()
{
    return std::make_unique<MacPrivilegedRunner>();
}

std::unique_ptr<Trash> MacProfile::makeTrash()
{
    return std::make_unique<MacTrash>(*this);
}

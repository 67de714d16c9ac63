/*
 * Chooses the operating system profile and hands out its services, each built on first use.
 * current() creates the profile under the registry lock; a getter then goes through lazy(), which
 * takes the profile's own lock and calls the matching factory. Bundle, Preferences and
 * Reachability are built here directly, the same way for either profile. The host facts are
 * registered during static initialisation and reach the services through current() whenever they
 * are asked for.
 */
#include "platform/Platform.h"

#include "platform/Audio.h"
#include "platform/Bluetooth.h"
#include "platform/Bundle.h"
#include "platform/DiskTool.h"
#include "platform/MountEvents.h"
#include "platform/UserNotifications.h"
#include "platform/LoginItems.h"
#include "platform/Displays.h"
#include "platform/InstalledApps.h"
#include "platform/Power.h"
#include "platform/Preferences.h"
#include "platform/PrivilegedRunner.h"
#include "platform/Reachability.h"
#include "platform/RunningApps.h"
#include "platform/ScriptHost.h"
#include "platform/SmcTransport.h"
#include "platform/StandardFolders.h"
#include "platform/SwitchBackend.h"
#include "platform/SystemInfo.h"
#include "platform/TempDirs.h"
#include "platform/Trash.h"
#include "platform/Workspace.h"
#include "platform/linux/LinuxProfile.h"
#include "platform/macos/MacProfile.h"
#include "base/HostFacts.h"
#include "base/Logging.h"

#include <QCoreApplication>
#include <QDir>

#include <vector>

namespace {

std::mutex registryMutex;
std::unique_ptr<Platform> active;
// Grows by one profile per reload that finds one active; nothing is removed from it while the
// program runs.
std::vector<std::unique_ptr<Platform>> retired;

std::unique_ptr<Platform> makeProfile()
{
#ifdef Q_OS_MACOS
    QString wanted = QStringLiteral("macos");
#else
    QString wanted = QStringLiteral("linux");
#endif
    // Matched exactly: "MacOS" counts as unknown, gives a warning and leaves the build's own
    // choice in place.
    const QString override = qEnvironmentVariable("ZELVORN_PLATFORM");
    if (override == QLatin1String("macos") || override == QLatin1String("linux"))
        wanted = override;
    else if (!override.isEmpty())
        qCWarning(lcPlatform).noquote() << "Unknown ZELVORN_PLATFORM" << override << "- using" << wanted;
    if (wanted == QLatin1String("macos"))
        return std::make_unique<MacProfile>();
    return std::make_unique<LinuxProfile>();
}

// A variable that is set but empty counts as unset.
QString envOr(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QStringList resourceDirs()
{
    QStringList dirs;
    // The program's folder is known only once the application object exists. Bundle keeps the list
    // it is built with, so a first use before that leaves out the installed folder until reload().
    // The order matters, as Bundle takes the first match.
    if (QCoreApplication::instance()) {
        const QDir appDir(QCoreApplication::applicationDirPath());
        dirs << appDir.absoluteFilePath(QStringLiteral("../share/zelvorn"));
    }
    dirs << QStringLiteral(ZELVORN_SOURCE_RESOURCES);
    return dirs;
}

// The ground floor learns these facts from the active profile. This file is
// linked into every program that uses the platform at all, so they are in
// place before main() runs.
[[maybe_unused]] const bool hostFactsSupplied = [] {
    // The functions call current() each time instead of holding a profile, so they follow a
    // reload(). The constant exists only to run this call during static initialisation.
    HostFacts::supply({
        .temporaryFolder = [] { return Platform::current().tempDirs().userTempDir(); },
        .resourcePath = [](const QString& name, const QString& type) {
            return Platform::current().bundle().pathForResource(name, type);
        },
        .systemVersion = [](quint32& major, quint32& minor, quint32& bugFix, long& error) {
            return Platform::current().systemInfo().systemVersion(major, minor, bugFix, error);
        },
    });
    return true;
}();

} // namespace

Platform& Platform::current()
{
    // The profile is constructed with this lock held, and the mutex is not recursive: a profile's
    // constructor must not call current(). The returned reference outlives the lock because
    // reload() retires profiles without destroying them.
    std::lock_guard lock(registryMutex);
    if (!active)
        active = makeProfile();
    return *active;
}

void Platform::reload()
{
    std::lock_guard lock(registryMutex);
    if (active)
        retired.push_back(std::move(active));
    active = makeProfile();
}

// The environment is read once here; later changes show only in a profile built afterwards.
Platform::Platform()
    : procRoot_(envOr("ZELVORN_PROC_ROOT", QStringLiteral("/proc")))
    , sysRoot_(envOr("ZELVORN_SYS_ROOT", QStringLiteral("/sys")))
    , toolRoot_(qEnvironmentVariable("ZELVORN_TOOL_ROOT"))
{
}

// Defined here, where the service types are complete, as the header only declares them. The
// derived profile's part is destroyed before the services, so their destructors must not rely on
// it.
Platform::~Platform() = default;

QString Platform::toolPath(const QString& absolutePath) const
{
    if (toolRoot_.isEmpty())
        return absolutePath;
    // With the root /tmp/t, "/usr/sbin/diskutil" is joined with a double slash and cleaned to
    // "/tmp/t/usr/sbin/diskutil".
    return QDir::cleanPath(toolRoot_ + QLatin1Char('/') + absolutePath);
}

// Each profile has its own Bundle, so images are parsed again after a reload().
Bundle& Platform::bundle()
{
    return lazy(bundle_, [] { return std::make_unique<Bundle>(resourceDirs()); });
}

// The factory runs inside lazy() with the profile's lock held. The lock is recursive, so a factory
// may ask this profile for another service, but not for the one being made. It must not return
// null, as lazy() dereferences the result.
TempDirs& Platform::tempDirs()
{
    return lazy(tempDirs_, [this] { return makeTempDirs(); });
}

ScriptHost& Platform::scriptHost()
{
    return lazy(scriptHost_, [this] { return makeScriptHost(); });
}

Preferences& Platform::preferences()
{
    return lazy(preferences_, [] { return std::make_unique<Preferences>(); });
}

SystemInfo& Platform::systemInfo()
{
    return lazy(systemInfo_, [this] { return makeSystemInfo(); });
}

Power& Platform::power()
{
    return lazy(power_, [this] { return makePower(); });
}

Workspace& Platform::workspace()
{
    return lazy(workspace_, [this] { return makeWorkspace(); });
}

LoginItems& Platform::loginItems()
{
    return lazy(loginItems_, [this] { return makeLoginItems(); });
}

Reachability& Platform::reachability()
{
    return lazy(reachability_, [] { return std::make_unique<Reachability>(); });
}

SmcTransport& Platform::smcTransport()
{
    return lazy(smcTransport_, [this] { return makeSmcTransport(); });
}

Audio& Platform::audio()
{
    return lazy(audio_, [this] { return makeAudio(); });
}

Displays& Platform::displays()
{
    return lazy(displays_, [this] { return makeDisplays(); });
}

RunningApps& Platform::runningApps()
{
    return lazy(runningApps_, [this] { return makeRunningApps(); });
}

SwitchBackend& Platform::switchBackend()
{
    return lazy(switchBackend_, [this] { return makeSwitchBackend(); });
}

Bluetooth& Platform::bluetooth()
{
    return lazy(bluetooth_, [this] { return makeBluetooth(); });
}

DiskTool& Platform::diskTool()
{
    return lazy(diskTool_, [this] { return makeDiskTool(); });
}

// A QObject belongs to the thread that creates it, and lazy() creates this one on the first
// caller's thread.
MountEvents& Platform::mountEvents()
{
    return lazy(mountEvents_, [this] { return makeMountEvents(); });
}

UserNotifications& Platform::userNotifications()
{
    return lazy(userNotifications_, [this] { return makeUserNotifications(); });
}

StandardFolders& Platform::standardFolders()
{
    return lazy(standardFolders_, [this] { return makeStandardFolders(); });
}

InstalledApps& Platform::installedApps()
{
    return lazy(installedApps_, [this] { return makeInstalledApps(); });
}

PrivilegedRunner& Platform::privilegedRunner()
{
    return lazy(privilegedRunner_, [this] { return makePrivilegedRunner(); });
}

Trash& Platform::trash()
{
    return lazy(trash_, [this] { return makeTrash(); });
}

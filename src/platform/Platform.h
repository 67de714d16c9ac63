#pragma once

#include <QString>

#include <memory>
#include <mutex>

class Audio;
class Bluetooth;
class Bundle;
class DiskTool;
class MountEvents;
class UserNotifications;
class LoginItems;
class Displays;
class InstalledApps;
class Power;
class Preferences;
class PrivilegedRunner;
class Reachability;
class RunningApps;
class ScriptHost;
class SmcTransport;
class StandardFolders;
class SwitchBackend;
class SystemInfo;
class TempDirs;
class Trash;
class Workspace;

// The one place the operating system is reached. current() hands out the
// active profile ("linux" or "macos"), chosen by the build OS and overridden
// by ZELVORN_PLATFORM; each profile hands out one object per service family.
class Platform {
public:
    static Platform& current();
    // Reads the knobs again and builds a fresh profile (tests change the
    // environment between cases). The previous profile is kept alive so that
    // references handed out earlier stay valid.
    static void reload();

    virtual ~Platform();
    virtual QString name() const = 0;

    // Test knobs, read when the profile is built.
    QString procRoot() const { return procRoot_; }
    QString sysRoot() const { return sysRoot_; }
    // An absolute tool path of the macOS profile ("/usr/sbin/diskutil"),
    // prefixed with ZELVORN_TOOL_ROOT when that is set.
    QString toolPath(const QString& absolutePath) const;

    Bundle& bundle();
    TempDirs& tempDirs();
    ScriptHost& scriptHost();
    Preferences& preferences();
    SystemInfo& systemInfo();
    Power& power();
    Workspace& workspace();
    LoginItems& loginItems();
    Reachability& reachability();
    SmcTransport& smcTransport();
    Audio& audio();
    Displays& displays();
    RunningApps& runningApps();
    SwitchBackend& switchBackend();
    Bluetooth& bluetooth();
    DiskTool& diskTool();
    // Made on first use; ask for it on the main thread, where its events arrive.
    MountEvents& mountEvents();
    UserNotifications& userNotifications();
    StandardFolders& standardFolders();
    InstalledApps& installedApps();
    PrivilegedRunner& privilegedRunner();
    Trash& trash();

protected:
    Platform();

    virtual std::unique_ptr<TempDirs> makeTempDirs() = 0;
    virtual std::unique_ptr<ScriptHost> makeScriptHost() = 0;
    virtual std::unique_ptr<SystemInfo> makeSystemInfo() = 0;
    virtual std::unique_ptr<Power> makePower() = 0;
    virtual std::unique_ptr<Workspace> makeWorkspace() = 0;
    virtual std::unique_ptr<LoginItems> makeLoginItems() = 0;
    virtual std::unique_ptr<SmcTransport> makeSmcTransport() = 0;
    virtual std::unique_ptr<Audio> makeAudio() = 0;
    virtual std::unique_ptr<Displays> makeDisplays() = 0;
    virtual std::unique_ptr<RunningApps> makeRunningApps() = 0;
    virtual std::unique_ptr<SwitchBackend> makeSwitchBackend() = 0;
    virtual std::unique_ptr<Bluetooth> makeBluetooth() = 0;
    virtual std::unique_ptr<DiskTool> makeDiskTool() = 0;
    virtual std::unique_ptr<MountEvents> makeMountEvents() = 0;
    virtual std::unique_ptr<UserNotifications> makeUserNotifications() = 0;
    virtual std::unique_ptr<StandardFolders> makeStandardFolders() = 0;
    virtual std::unique_ptr<InstalledApps> makeInstalledApps() = 0;
    virtual std::unique_ptr<PrivilegedRunner> makePrivilegedRunner() = 0;
    virtual std::unique_ptr<Trash> makeTrash() = 0;

private:
    template <class Family, class Make>
    Family& lazy(std::unique_ptr<Family>& slot, Make make)
    {
        std::lock_guard lock(mutex_);
        if (!slot)
            slot = make();
        return *slot;
    }

    std::recursive_mutex mutex_;
    QString procRoot_;
    QString sysRoot_;
    QString toolRoot_;
    std::unique_ptr<Bundle> bundle_;
    std::unique_ptr<TempDirs> tempDirs_;
    std::unique_ptr<ScriptHost> scriptHost_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<SystemInfo> systemInfo_;
    std::unique_ptr<Power> power_;
    std::unique_ptr<Workspace> workspace_;
    std::unique_ptr<LoginItems> loginItems_;
    std::unique_ptr<Reachability> reachability_;
    std::unique_ptr<SmcTransport> smcTransport_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Displays> displays_;
    std::unique_ptr<RunningApps> runningApps_;
    std::unique_ptr<SwitchBackend> switchBackend_;
    std::unique_ptr<Bluetooth> bluetooth_;
    std::unique_ptr<DiskTool> diskTool_;
    std::unique_ptr<MountEvents> mountEvents_;
    std::unique_ptr<UserNotifications> userNotifications_;
    std::unique_ptr<StandardFolders> standardFolders_;
    std::unique_ptr<InstalledApps> installedApps_;
    std::unique_ptr<PrivilegedRunner> privilegedRunner_;
    std::unique_ptr<Trash> trash_;
};

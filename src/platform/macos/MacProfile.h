#pragma once

#include "platform/Platform.h"

// The macOS commands, paths and scripts verbatim. Apple's frameworks are not
// reachable from this build, so the services that need them fail the way a
// missing service fails.
class MacProfile : public Platform {
public:
    QString name() const override { return QStringLiteral("macos"); }

protected:
    std::unique_ptr<TempDirs> makeTempDirs() override;
    std::unique_ptr<ScriptHost> makeScriptHost() override;
    std::unique_ptr<SystemInfo> makeSystemInfo() override;
    std::unique_ptr<Power> makePower() override;
    std::unique_ptr<Workspace> makeWorkspace() override;
    std::unique_ptr<LoginItems> makeLoginItems() override;
    std::unique_ptr<SmcTransport> makeSmcTransport() override;
    std::unique_ptr<Audio> makeAudio() override;
    std::unique_ptr<Displays> makeDisplays() override;
    std::unique_ptr<RunningApps> makeRunningApps() override;
    std::unique_ptr<SwitchBackend> makeSwitchBackend() override;
    std::unique_ptr<Bluetooth> makeBluetooth() override;
    std::unique_ptr<DiskTool> makeDiskTool() override;
    std::unique_ptr<MountEvents> makeMountEvents() override;
    std::unique_ptr<UserNotifications> makeUserNotifications() override;
    std::unique_ptr<StandardFolders> makeStandardFolders() override;
    std::unique_ptr<InstalledApps> makeInstalledApps() override;
    std::unique_ptr<PrivilegedRunner> makePrivilegedRunner() override;
    std::unique_ptr<Trash> makeTrash() override;
};

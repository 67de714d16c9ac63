/*
 * Declares the factory overrides through which the Linux build supplies its implementations of the
 * platform services, one factory for each kind of service. Each hands its object back as a
 * unique_ptr, so ownership passes to the caller.
 */
#pragma once

#include "platform/Platform.h"

// Freedesktop mechanisms standing in for each macOS one.
class LinuxProfile : public Platform {
public:
    QString name() const override { return QStringLiteral("linux"); }

protected:
    // The factories are protected: code that merely holds a LinuxProfile cannot build a further
    // service object through it, and a call has to come from within the class hierarchy.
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

#pragma once

#include "platform/Workspace.h"

class Platform;

// Everything opens through `open`, the way the workspace does.
class MacWorkspace : public Workspace {
public:
    explicit MacWorkspace(Platform& platform) : platform_(platform) {}
    Result openURL(const QUrl& url) override;
    Result openFile(const QString& path) override;
    Result openSystemSettings(SettingsPage page) override;
    Result launcherAvailable(Launcher launcher) override;
    Result openLauncher(Launcher launcher) override;
    Result launchApplication(const QString& path) override;
    // "open -R", the command form of selecting a file in a Finder window.
    Result revealFile(const QByteArray& path) override;

private:
    Platform& platform_;
};

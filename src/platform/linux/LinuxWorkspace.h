#pragma once

#include "platform/Workspace.h"

#include <QStringList>

// xdg-open for pages and files; the running desktop's own settings tool
// (the first installed one when the desktop is not known).
class LinuxWorkspace : public Workspace {
public:
    Result openURL(const QUrl& url) override;
    Result openFile(const QString& path) override;
    Result openSystemSettings(SettingsPage page) override;
    Result launcherAvailable(Launcher launcher) override;
    Result openLauncher(Launcher launcher) override;
    Result launchApplication(const QString& path) override;
    // The file manager's ShowItems on the session bus, else the parent folder.
    Result revealFile(const QByteArray& path) override;

    // The settings tool and its arguments for a page; empty when none is installed.
    static QStringList settingsCommand(SettingsPage page);
};

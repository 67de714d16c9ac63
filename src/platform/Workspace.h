#pragma once

#include "shell/Result.h"

#include <QString>
#include <QUrl>

// Opening things the way the desktop does: web pages, files, applications
// and the system settings.
class Workspace {
public:
    enum class SettingsPage { Main, Accounts, DesktopBackground };

    virtual ~Workspace() = default;
    // False when nothing could be started.
    virtual bool openURL(const QUrl& url) = 0;
    virtual bool openFile(const QString& path) = 0;
    virtual bool openSystemSettings(SettingsPage page) = 0;

    // The tools and places of the quick-visit column.
    enum class Launcher { Desktop, ControlCenter, Terminal, Launchpad, Applications, Documents, SystemSettings, DiskUtility, TimeMachine };
    // Success when this machine has what opens the launcher; otherwise the
    // failure names what is missing (a text for the user).
    virtual Result launcherAvailable(Launcher launcher) = 0;
    virtual Result openLauncher(Launcher launcher) = 0;
};

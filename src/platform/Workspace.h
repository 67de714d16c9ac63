#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// Opening things the way the desktop does: web pages, files, applications
// and the system settings. A failure means nothing could be started.
class Workspace {
public:
    enum class SettingsPage { Main, Accounts, DesktopBackground };

    virtual ~Workspace() = default;
    virtual Result openURL(const QUrl& url) = 0;
    virtual Result openFile(const QString& path) = 0;
    virtual Result openSystemSettings(SettingsPage page) = 0;

    // The tools and places of the quick-visit column, and the user's desktop folder.
    enum class Launcher {
        Desktop,
        ControlCenter,
        Terminal,
        Launchpad,
        Applications,
        Documents,
        SystemSettings,
        DiskUtility,
        TimeMachine,
        DesktopFolder,
    };
    // Success when this machine has what opens the launcher; otherwise the
    // failure names what is missing (in English, with a note for the window).
    virtual Result launcherAvailable(Launcher launcher) = 0;
    virtual Result openLauncher(Launcher launcher) = 0;
    // Starts an application (brought forward when it runs already) from its
    // bundle, desktop entry or program.
    virtual Result launchApplication(const QString& path) = 0;
    // Shows the item selected in a file-manager window; path in the file
    // system's own bytes. Blocks on the desktop's answer: call from a worker.
    virtual Result revealFile(const QByteArray& path) = 0;
};

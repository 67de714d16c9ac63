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
    // Starts an application (brought forward when it runs already) from its
    // bundle, desktop entry or program.
    virtual Result launchApplication(const QString& path) = 0;
};

#pragma once

#include "shell/Result.h"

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
};

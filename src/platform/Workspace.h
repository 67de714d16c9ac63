#pragma once

#include "shell/Result.h"

#include <QByteArray>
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
    // Shows the item selected in a file-manager window; path in the file
    // system's own bytes. Blocks on the desktop's answer: call from a worker.
    virtual Result revealFile(const QByteArray& path) = 0;
};

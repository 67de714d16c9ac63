#pragma once

#include "platform/Workspace.h"

#include <QStringList>

// xdg-open for pages and files; the running desktop's own settings tool
// (the first installed one when the desktop is not known).
class LinuxWorkspace : public Workspace {
public:
    bool openURL(const QUrl& url) override;
    bool openFile(const QString& path) override;
    bool openSystemSettings(SettingsPage page) override;
    // The file manager's ShowItems on the session bus, else the parent folder.
    Result revealFile(const QByteArray& path) override;

    // The settings tool and its arguments for a page; empty when none is installed.
    static QStringList settingsCommand(SettingsPage page);
};

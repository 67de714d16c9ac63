#pragma once

#include "platform/Workspace.h"

class Platform;

// Everything opens through `open`, the way the workspace does.
class MacWorkspace : public Workspace {
public:
    explicit MacWorkspace(Platform& platform) : platform_(platform) {}
    bool openURL(const QUrl& url) override;
    bool openFile(const QString& path) override;
    bool openSystemSettings(SettingsPage page) override;
    // "open -R", the command form of selecting a file in a Finder window.
    Result revealFile(const QByteArray& path) override;

private:
    Platform& platform_;
};

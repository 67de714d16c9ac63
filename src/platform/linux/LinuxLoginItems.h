#pragma once

#include "platform/LoginItems.h"

#include <optional>

// XDG autostart: the user's $XDG_CONFIG_HOME/autostart and the machine's
// autostart folders of $XDG_CONFIG_DIRS. For one file name the user's entry
// wins; an entry runs unless it is Hidden, disabled, or kept from this
// desktop by OnlyShowIn/NotShowIn. Entries of the machine are never edited:
// a user entry of the same name with Hidden=true masks them.
class LinuxLoginItems : public LoginItems {
public:
    // zelvorn.desktop in an applications folder of the data folders.
    QString installedApplication() override;
    bool appendItem(const QString& applicationPath) override;

    // Sorted by file name; of several entries that run one command (program
    // and arguments) the first is kept.
    ResultOf<QList<LoginItem>> loginItems() override;
    // A desktop entry of an application is copied without what keeps it
    // from starting on this desktop, and refused when its program is
    // missing; any other file or folder gets a new entry that opens it with
    // xdg-open. Never replaces an entry.
    Result addItem(const QByteArray& path) override;
    Result removeItem(const LoginItem& item) override;
    QStringList watchedFolders() override;

    // The item an autostart entry's contents make, and the command it runs
    // (program and arguments); none when it does not start on this desktop.
    static std::optional<LoginItem> readItem(const QString& file, const QByteArray& contents, QStringList& command);

    static QString userFolder();
    static QStringList systemFolders();
};

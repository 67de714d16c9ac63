#pragma once

#include "platform/StandardFolders.h"

// Applications: ~/Applications, the user's desktop entries, the user and
// system Flatpak exports, /opt, then the XDG_DATA_DIRS entries (with the snap
// entries before /usr/share). Related files: the XDG base folders.
// ZELVORN_OPT_ROOT, read when the profile is built, stands in for /opt.
class LinuxStandardFolders : public StandardFolders {
public:
    LinuxStandardFolders();

    QStringList applicationPaths() const override;
    QStringList libraryFolders(LibraryFolder kind) const override;
    QString ticketTerm(const QString& name, const QString& bundleID) const override;

    // Both honour FLATPAK_USER_DIR and FLATPAK_SYSTEM_DIR, as flatpak does.
    static QString flatpakUserDir();
    static QString flatpakSystemDir();
    static QString dataHome();
    // XDG_DATA_DIRS, or its default.
    static QStringList dataDirs();
    // The user's autostart entries.
    static QString autostartDir();

private:
    QString opt_;
};

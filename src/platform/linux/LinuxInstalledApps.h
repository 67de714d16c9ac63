#pragma once

#include "platform/InstalledApps.h"

// What an application is on Linux: an executable "*.AppImage", the highest
// folder under ~/Applications or /opt that holds the program of one desktop
// entry and no other application, a Flatpak (by its exported desktop entry,
// with a valid identifier), or any other shown desktop entry.
// Everything the distribution installed (its entries whose program is under
// /usr, and snaps) is a system application. Flatpaks are removed with
// "flatpak uninstall".
class LinuxInstalledApps : public InstalledApps {
public:
    void applicationsInPaths(const QStringList& folders, const std::function<void(const InstalledApp&)>& found) const override;
    // The user's autostart entries whose Exec starts the application: its
    // AppImage, a program in its folder or of its own entry, or
    // "flatpak run" of its identifier.
    QStringList startupEntriesOf(const InstalledApp& app) const override;
    bool isRemovedByPackageTool(const InstalledApp& app) const override;
    Result removeWithPackageTool(const InstalledApp& app) const override;

    // What the catalogue reads of one desktop entry.
    struct Entry {
        QString id; // "org.example.Foo.desktop"
        QString file;
        QString folder;
        QString name;
        QString icon;
        QString version;   // X-AppImage-Version
        QString flatpakId; // X-Flatpak
        // The words of its Exec line, the program first.
        QStringList exec;
        // The program that tells whether it is installed (TryExec, else the
        // Exec program) after a PATH search, and its real path.
        QString program;
        QString realProgram;
        bool shown = false;
    };
    // Fills what an entry file's contents say; false when they are no key file.
    static bool readEntry(const QByteArray& contents, Entry& entry);

    // "Foo-1.2-x86_64.AppImage" → "Foo".
    static QString nameFromAppImage(const QString& fileName);
    // A Flatpak application identifier ("org.example.App").
    static bool isFlatpakAppId(const QString& id);
};

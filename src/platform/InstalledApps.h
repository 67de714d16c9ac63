#pragma once

#include "base/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

// One installed application as the system describes it.
struct InstalledApp {
    enum class Kind { Bundle, AppImage, Folder, Flatpak, Package };

    Kind kind = Kind::Package;
    // What removal deletes: the bundle, the AppImage, the application folder,
    // the Flatpak installation folder or the desktop entry.
    QString path;
    QString name;
    // The name its own files are found by.
    QString termName;
    QString bundleID;      // null when the application has none
    QString bundleVersion; // null when unknown
    // A theme icon name or an image file; empty for the generic icon.
    QString iconName;
    // What opening the application starts: its desktop entry, else path.
    QString launchPath;
    bool isSystemApp = false;
    // A Flatpak installed for this user only (else for the whole system).
    bool userInstallation = false;

    static QString kindName(Kind kind);
};

// Finding the installed applications and removing the ones a package tool owns.
// Callable from any thread.
class InstalledApps {
public:
    virtual ~InstalledApps() = default;
    // Reports every application in the folders, folder by folder in the given
    // order; each folder is walked once. A searched folder may be a link, but
    // nothing reached through a link inside it is an application: removing
    // it would act somewhere else.
    virtual void applicationsInPaths(const QStringList& folders, const std::function<void(const InstalledApp&)>& found) const = 0;
    // The files that start the application when the user logs in, whatever
    // they are named.
    virtual QStringList startupEntriesOf(const InstalledApp& app) const = 0;
    // True when the application goes through its package tool instead of
    // having its folder deleted.
    virtual bool isRemovedByPackageTool(const InstalledApp& app) const = 0;
    virtual Result removeWithPackageTool(const InstalledApp& app) const = 0;
};

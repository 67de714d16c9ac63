#pragma once

#include "platform/InstalledApps.h"
#include "platform/StandardFolders.h"
#include "uninstaller/AMAppItem.h"

#include <QList>
#include <QString>
#include <QStringList>

// Builds application records and finds the files an application keeps
// outside itself: settings, caches, logs, saved state, data, downloads, its
// tickets and the entries that start it at login, in that order. Stateless;
// safe on any thread.
class RelatedAppFilesScanner {
public:
    // The record of an application with an empty size text.
    static AppItemRef getAppItemWithFilePath(const InstalledApp& app, int appFlag);
    // ... with the size "0KB".
    static AppItemRef constructItem(const InstalledApp& app, int appFlag);
    // A file or folder's record with its measured size.
    static AppItemRef aConstructItem(const QString& path, int appFlag);
    // The size text of one row of a list whose rows are measured side by
    // side on the shared pool: one walking thread each.
    static QString getFileSizeItem(const QString& path);

    // The application (a copy, measured) followed by its related items, each
    // listed once and offered ticked only when it is surely the
    // application's. installed is every installed application, the system's
    // included: an entry one of them matches as well or better is not
    // offered. An application without a name or identifier has no items.
    static QList<AppItemRef> relatedFilesToApplicationAtPath(const AMAppItem& application, const QList<AppItemRef>& installed);

    // How well an entry's name matches the best of some terms: the length
    // of that term (0: no match) and whether the entry is exactly the term,
    // in any case, perhaps with a file extension such as ".conf". Otherwise
    // the term is followed by a character that is neither letter nor digit,
    // and more.
    struct TermMatch {
        qsizetype length = 0;
        bool exact = false;
    };
    static TermMatch matchEntry(const QString& entryName, const QStringList& terms);
    // What an application's files are named after: its name, the name
    // without spaces, its identifier and the identifier's last component.
    static QStringList termsOf(const QString& name, const QString& identifier);
    // Whether a name in Downloads ends like an installer or a package.
    static bool isInstallerName(const QString& fileName);

    // Every folder the related items are looked for in.
    static QStringList searchedFolders();

private:
    struct Search;
    static void AddPathIfExists(Search& search, const QString& folder, LibraryFolder kind, const QStringList& terms);
    // The group with each item's location and the application as owner of the rest.
    static QList<AppItemRef> locatedGroup(const QList<AppItemRef>& items);
};

#pragma once

#include "platform/InstalledApps.h"
#include "uninstaller/AMAppItem.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Builds application records and finds the files an application keeps
// outside itself: settings, caches, logs, saved state, data, downloads and
// its tickets, in that order. Stateless; safe on any thread.
class RelatedAppFilesScanner {
public:
    // The record of an application with an empty size text.
    static AppItemRef getAppItemWithFilePath(const InstalledApp& app, int appFlag);
    // ... with the size "0KB".
    static AppItemRef constructItem(const InstalledApp& app, int appFlag);
    // A file or folder's record with its measured size.
    static AppItemRef aConstructItem(const QString& path, int appFlag);
    static QString getFileSizeItem(const QString& path);

    // The application (a copy, measured) followed by its related items, each
    // listed once. An application without a name or identifier has none.
    static QList<AppItemRef> relatedFilesToApplicationAtPath(const AMAppItem& application);

    // An entry belongs to a term when its name is the term or begins with it
    // followed by a character that is neither letter nor digit, in any case.
    static bool entryMatchesTerm(const QString& entryName, const QString& term);

    // Every folder the related items are looked for in.
    static QStringList searchedFolders();

private:
    struct Search;
    static void AddPathIfExists(Search& search, const QString& folder, const QString& term);
    // The group with each item's location and the application as owner of the rest.
    static QList<AppItemRef> locatedGroup(const QList<AppItemRef>& items);
};

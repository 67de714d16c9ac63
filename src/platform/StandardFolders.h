#pragma once

#include <QString>
#include <QStringList>

// The kinds of files an application leaves outside itself.
enum class LibraryFolder { Preferences, Caches, Logs, SavedState, ApplicationSupport, Downloads, Tickets };

// Where applications live and where they keep their files. The folders need
// not exist.
class StandardFolders {
public:
    virtual ~StandardFolders() = default;
    // The folders searched for applications, in search order.
    virtual QStringList applicationPaths() const = 0;
    // The folders of one kind of related file, the user's first.
    virtual QStringList libraryFolders(LibraryFolder kind) const = 0;
    // The one name an application's ticket has in the ticket folders.
    virtual QString ticketTerm(const QString& name, const QString& bundleID) const = 0;
};

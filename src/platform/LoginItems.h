#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One entry of the user's login items as the session would start it.
struct LoginItem {
    // The entry's own (localized) name.
    QString name;
    // The program the entry starts, or the file or folder it opens.
    QString path;
    // The entry itself (a desktop entry on Linux); empty where the list has
    // no files of its own.
    QString file;
    // An icon theme name or an image file; empty when the entry names none.
    QString icon;
    // Comes from the machine's folders rather than the user's.
    bool system = false;
    // False when its program (or TryExec program, or opened file) is gone.
    bool resolvable = true;

    bool operator==(const LoginItem&) const = default;
};

// The user's login items.
class LoginItems {
public:
    virtual ~LoginItems() = default;
    // Where this program is installed as an application; null when it is
    // not installed (a build run from its folder).
    virtual QString installedApplication() = 0;
    // Appends the application to the end of the login items.
    virtual bool appendItem(const QString& applicationPath) = 0;

    // The entries that would start at the next login, in the list's order.
    // Safe to call from any thread.
    virtual ResultOf<QList<LoginItem>> loginItems() = 0;
    // Adds an application, file or folder at the end of the list; path in
    // the file system's own bytes, which need not be UTF-8. A failure says
    // why, also for an item that would never start.
    virtual Result addItem(const QByteArray& path) = 0;
    // Removes this entry (one of loginItems()) so that it no longer starts.
    virtual Result removeItem(const LoginItem& item) = 0;
    // Folders whose changes may change the list; empty when the list cannot
    // be watched (it is read again at each refresh).
    virtual QStringList watchedFolders() { return {}; }
};

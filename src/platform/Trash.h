#pragma once

#include "base/Result.h"

#include <QByteArray>

// The user's Trash: moving items there so the desktop can put them back,
// and emptying it with the Trash folders of mounted volumes.
class Trash {
public:
    enum FullDiskAccess { NotDetermined = 0, Denied = 1, Authorized = 2 };

    virtual ~Trash() = default;
    // Moves the entry name of the open folder folderFd (a link goes itself,
    // never what it points to) to the Trash of its file system. path is
    // where it was, in the file system's own bytes, as the home Trash
    // records it for putting it back.
    virtual Result moveToTrash(int folderFd, const QByteArray& name, const QByteArray& path) = 0;
    // systemVersion is the version integer; some systems need more steps.
    virtual Result emptyTrash(qint32 systemVersion) = 0;
    // Whether emptying the Trash is allowed to this program.
    virtual FullDiskAccess fullDiskAccessStatus() = 0;
    // Leads the user to where that permission is granted.
    virtual Result requestFullDiskAccess() = 0;
};

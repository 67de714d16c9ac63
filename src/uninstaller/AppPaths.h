#pragma once

#include "fs/TreeWalk.h"

#include <QString>
#include <QStringList>

namespace PublicUtilities {

// The folders searched for applications, in search order.
QStringList applicationPaths();
// Bytes held by a file, or by a folder and everything in it: the logical
// lengths of the files (a link counts as itself, never followed; another
// file system mounted inside is not entered). A missing or unreadable item
// measures 0, an unreadable subfolder adds nothing. A list that measures
// many items side by side walks each with one thread.
quint64 sizeOfFileRef(const QString& path, unsigned threads = walkingThreads());

} // namespace PublicUtilities

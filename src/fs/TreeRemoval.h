#pragma once

#include "fs/FolderHandle.h"

#include <cstdint>
#include <string>

// Why something stayed where a removal or a walk was asked for.
enum class LeftReason {
    None,
    Scope,      // refused: not something this removal may touch
    MountPoint, // another file system is mounted there
    NoRight,    // the user's rights do not allow it
    Changed,    // not what was listed any more (replaced, moved, a link)
    Failed,     // any other error of the system
};

// What a removal came to.
struct RemovalReport {
    bool gone = false;        // the entry itself no longer exists
    uint64_t bytes = 0;       // logical bytes of the files removed
    uint64_t entries = 0;     // files and folders removed
    uint64_t left = 0;        // entries that stayed below it
    LeftReason reason = LeftReason::None; // the first reason something stayed
    std::string detail;       // the system's word for it, with the name concerned
};

// What a measuring walk found.
struct MeasureReport {
    bool exists = false;
    uint64_t bytes = 0;             // logical lengths; a link counts as itself
    uint64_t unreadableFolders = 0; // folders that could not be read
    uint64_t mountPoints = 0;       // mounts met and not entered
};

namespace TreeRemoval {

// Removes the entry name of the open folder parentFd and all it holds, for
// good: beneath descriptors only, never through a link (a link is removed
// itself), never into another mount (a mount point stays, with what leads
// to it), iteratively. When expected is given, the entry must still be that
// file or folder, else nothing is removed (Changed). A folder the user owns
// but may not write is made writable on its descriptor first. An entry
// already gone is reported gone with nothing removed.
RemovalReport removeEntry(int parentFd, const char* name, const FileIdentity* expected = nullptr);
// Measures the entry name of the open folder parentFd the same way. With
// more than one thread, the folders directly in it are measured side by
// side; the disk answers several lookups at once faster than one by one.
MeasureReport measureEntry(int parentFd, const char* name, unsigned threads = 1);
// The words of a reason for a log line.
const char* reasonName(LeftReason reason);

} // namespace TreeRemoval

#pragma once

#include "fs/FolderHandle.h"

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

// One entry met by a walk, looked at without following it.
struct WalkEntry {
    int folderFd;      // the open folder the entry is in
    const char* name;  // its name there
    size_t depth;      // 1 for the entries of the walked folder
    mode_t mode;
    uid_t owner;
    uint64_t size;     // logical length
    FileIdentity identity;
};

// What a walk reports. A folder's contents come between enterFolder and
// leaveFolder, deepest first.
class TreeVisitor {
public:
    virtual ~TreeVisitor() = default;
    // Asked before every entry; false ends the walk (a stop).
    virtual bool keepGoing() { return true; }
    // A folder of the walked folder's own mount could not be opened; true
    // when the visitor mended that (its rights) and it is worth one more try.
    virtual bool retryOpen(const WalkEntry& entry, int error)
    {
        (void)entry;
        (void)error;
        return false;
    }
    // A folder was opened; true goes inside, false passes it by.
    virtual bool enterFolder(const WalkEntry& entry) = 0;
    // Anything that is not a folder: files, links (never followed), devices.
    virtual void file(const WalkEntry& entry) = 0;
    // A folder entered earlier is done. parentFd is its parent's open
    // descriptor, name its name there.
    virtual void leaveFolder(int parentFd, const char* name, size_t depth) = 0;
    // A folder that is the root of another mount (a bind mount, a FUSE or
    // pseudo file system): never entered.
    virtual void mountPoint(const WalkEntry& entry) = 0;
    // An entry that could not be looked at (name is its name in parentFd),
    // or a folder whose listing broke off (name is "."); error is the errno.
    virtual void unreadable(int parentFd, const char* name, size_t depth, int error) = 0;
    // A folder that could not be opened (or was swapped between the look
    // and the open: ESTALE); it counts as unreadable unless told otherwise.
    virtual void unopened(const WalkEntry& entry, int error) { unreadable(entry.folderFd, entry.name, entry.depth, error); }
};

// Walks the open folder rootFd (not taken over) iteratively: any depth fits
// in a bounded number of open descriptors (at most maxOpen of its own), and
// a folder whose descriptor was let go is opened again through ".." of its
// child and checked to be the same folder. Never follows a link and never
// leaves rootFd's mount. Returns false when the walk was stopped by
// keepGoing, or when the tree was moved under it so that it could not go
// back up (errno ESTALE); what was reported until then stands.
bool walkTree(int rootFd, TreeVisitor& visitor, size_t maxOpen = 48);

// Gives the calling thread a working folder apart from the process's, for
// a thread that walks and then ends. Its walks then look names up from the
// folder they stand in, moving the thread's working folder and putting it
// back, after each walk, where it was at this call: in a process of many
// threads that saves a shared reference count for every entry. False where the system refuses; walks
// then look up through descriptors, as on any other thread.
bool ownWorkingFolder();

// How many threads are worth walking one tree with: a few cores walk
// faster than one, more only queue at the disk.
unsigned walkingThreads();

#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// Moving into the desktop's Trash and emptying it, beneath descriptors, in
// the layout every desktop's Trash view reads (fs/TrashFolders.h says where
// the Trash folders are).
namespace TrashCan {

struct MoveOutcome {
    bool moved = false;
    // Where it went, or why it stayed.
    std::string detail;
};

// Moves the entry name of the open folder folderFd, never following it (a
// link goes as a link), into the home Trash when it lies on the home
// Trash's mount, else into the Trash of its own mount's top folder; a
// record of where it was is written first, so it can be put back. path is
// where it was (absolute), as the home Trash records it. Nothing is ever
// copied: with no Trash on its own mount that may be used, it stays.
MoveOutcome moveToTrash(int folderFd, const std::string& name, const std::string& path, const std::string& dataHome, uid_t uid);

struct EmptyOutcome {
    // Entries removed, everything inside them counted.
    uint64_t removed = 0;
    // What stayed, each with its path and why.
    std::vector<std::string> left;
};

// Removes everything in the open Trash folder trashFd (at path): what it
// holds, then the records of what is gone. Never through a link, never into
// another mount; the record of an item that stayed stays with it.
EmptyOutcome empty(int trashFd, const std::string& path, uid_t uid);

} // namespace TrashCan

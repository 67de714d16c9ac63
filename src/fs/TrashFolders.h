#pragma once

#include "fs/OwnedFd.h"

#include <string>
#include <sys/types.h>
#include <vector>

// Where the desktop's Trash lives, found and opened beneath descriptors: the
// home Trash in the data folder, and on every other mount a Trash in its top
// folder: .Trash/<uid> inside a .Trash that is a real folder with the sticky
// bit, else .Trash-<uid>. A Trash folder, and every folder in it that we
// use, must be a real folder of the user's own. Anyone who may write to a
// volume's top folder can plant a link or a folder of theirs under those
// names, to have our files moved or removed somewhere else.
namespace TrashFolders {

struct Trash {
    // Open when it may be used.
    OwnedFd folder;
    // Where it is, for messages.
    std::string path;
    // Why it may not be used, read after its path ("is a link"); empty
    // when it may be, or when nothing stands under its name.
    std::string refusal;
};

// The entry name of parentFd as a real folder of the user's own on
// parentFd's mount, made with mode 0700 when it is missing and create is
// set. Not open with an empty refusal when it is missing and not made.
OwnedFd ownFolder(int parentFd, const char* name, uid_t uid, bool create, std::string& refusal);
// The data folder ($XDG_DATA_HOME), links on the way resolved once; made
// with its missing parents when create is set.
OwnedFd openDataHome(const std::string& path, bool create, std::string& refusal);
// The home Trash in the open data folder dataHomeFd.
Trash home(int dataHomeFd, const std::string& dataHomePath, uid_t uid, bool create);
// The Trash to move into on the mount whose top folder is topFd, made
// where missing when create is set.
Trash forTopFolder(int topFd, const std::string& topPath, uid_t uid, bool create);
// Every Trash under the top folder topFd's names, for emptying: those that
// may be used, and those that are refused (with their refusal).
std::vector<Trash> allOfTopFolder(int topFd, const std::string& topPath, uid_t uid);
// The mount points of a table in the kernel's mounts format, unescaped;
// automount points are left out, so looking at them mounts nothing.
std::vector<std::string> mountPoints(const std::string& mountsFile);

} // namespace TrashFolders

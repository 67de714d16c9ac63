/*
 * Finds, checks and when asked makes the folders that serve as a Trash. realFolder() opens a name
 * without following a link and ownFolder() adds owner and mount checks; home(), forTopFolder() and
 * allOfTopFolder() build their answers on these. Where a folder does not open, an empty refusal
 * means that nothing is there, and forTopFolder() turns that into text. mountPoints() stands apart
 * and reads its list from a mounts table.
 */
#include "fs/TrashFolders.h"

#include "fs/FolderHandle.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

std::string joined(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The entry name of parentFd as a folder, never through a link; why not
// when something else stands there. Not open with an empty refusal when
// nothing does.
OwnedFd realFolder(int parentFd, const char* name, std::string& refusal)
{
    refusal.clear();
    OwnedFd folder(FolderHandle::openEntry(parentFd, name));
    if (folder.valid())
        return folder;
    // Kept before fstatat() can change errno; it is the reason given when the entry turns out to
    // be a folder that would not open.
    const int error = errno;
    struct stat info {};
    if (::fstatat(parentFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            refusal = std::strerror(errno);
    } else if (S_ISLNK(info.st_mode)) {
        refusal = "is a link";
    } else if (!S_ISDIR(info.st_mode)) {
        refusal = "is not a folder";
    } else {
        refusal = std::strerror(error);
    }
    return {};
}

// The volume's shared .Trash, when it is one an administrator made as the
// rules ask: a real folder with the sticky bit, so no user can take
// another's folder in it.
OwnedFd sharedTrash(int topFd, std::string& refusal)
{
    OwnedFd shared = realFolder(topFd, ".Trash", refusal);
    struct stat info {};
    if (shared.valid() && (::fstat(shared.fd(), &info) != 0 || !(info.st_mode & S_ISVTX))) {
        refusal = "has no sticky bit";
        shared.reset();
    }
    return shared;
}

// The kernel writes a space in a mount point as \040, and so on.
std::string unescaped(const std::string& field)
{
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // \040 gives 0 * 64 + 4 * 8 + 0 = 32, a space; a backslash without three octal digits
        // after it is kept as it is.
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) && octal(field[i + 2]) && octal(field[i + 3])) {
            out += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

} // namespace

namespace TrashFolders {

OwnedFd ownFolder(int parentFd, const char* name, uid_t uid, bool create, std::string& refusal)
{
    OwnedFd folder = realFolder(parentFd, name, refusal);
    if (!folder.valid() && refusal.empty() && create) {
        // EEXIST means someone else made it since the look above; it is then opened and checked
        // like one that was there already.
        if (::mkdirat(parentFd, name, 0700) != 0 && errno != EEXIST) {
            refusal = std::string("cannot be made: ") + std::strerror(errno);
            return {};
        }
        folder = realFolder(parentFd, name, refusal);
    }
    struct stat info {};
    // The owner and mount are read from the open folder, not from its name, so what is checked is
    // what is returned. Each failed check closes the folder and leaves its reason.
    if (folder.valid() && ::fstat(folder.fd(), &info) != 0) {
        refusal = std::strerror(errno);
        folder.reset();
    } else if (folder.valid() && info.st_uid != uid) {
        refusal = "belongs to user " + std::to_string(info.st_uid);
        folder.reset();
    } else if (folder.valid() && !FolderHandle::sameMount(folder.fd(), parentFd)) {
        refusal = "is where another file system is mounted";
        folder.reset();
    }
    return folder;
}

OwnedFd openDataHome(const std::string& path, bool create, std::string& refusal)
{
    refusal.clear();
    if (path.empty() || path.front() != '/') {
        refusal = "is not an absolute path";
        return {};
    }
    // Links are resolved here once, since the data home may be reached through one; openNoLinks()
    // then takes the resolved path.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real && errno == ENOENT && create) {
        // For /home/u/.local/share this tries /home, /home/u and /home/u/.local, then the whole
        // path. Results are ignored because mkdir fails on the parts that exist; the second
        // realpath() tells whether it worked.
        for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
            ::mkdir(path.substr(0, slash).c_str(), 0700);
        ::mkdir(path.c_str(), 0700);
        real = ::realpath(path.c_str(), nullptr);
    }
    if (!real) {
        // Absence without create is no fault: refusal stays empty.
        if (errno != ENOENT || create)
            refusal = std::string("cannot be opened: ") + std::strerror(errno);
        return {};
    }
    OwnedFd folder(FolderHandle::openNoLinks(real));
    const int error = errno;
    std::free(real);
    if (!folder.valid())
        refusal = std::string("cannot be opened: ") + std::strerror(error);
    return folder;
}

Trash home(int dataHomeFd, const std::string& dataHomePath, uid_t uid, bool create)
{
    Trash trash;
    trash.path = joined(dataHomePath, "Trash");
    trash.folder = ownFolder(dataHomeFd, "Trash", uid, create, trash.refusal);
    return trash;
}

Trash forTopFolder(int topFd, const std::string& topPath, uid_t uid, bool create)
{
    const std::string user = std::to_string(uid);
    std::string refusal;
    // For user 1000 on /mnt/usb, .Trash/1000 is tried first and .Trash-1000 after it. A refusal
    // from the shared one is dropped; the result then tells only of the second.
    const OwnedFd shared = sharedTrash(topFd, refusal);
    if (shared.valid()) {
        Trash trash;
        trash.path = joined(topPath, ".Trash/" + user);
        trash.folder = ownFolder(shared.fd(), user.c_str(), uid, create, trash.refusal);
        if (trash.folder.valid())
            return trash;
    }
    Trash own;
    own.path = joined(topPath, ".Trash-" + user);
    own.folder = ownFolder(topFd, (".Trash-" + user).c_str(), uid, create, own.refusal);
    if (!own.folder.valid() && own.refusal.empty())
        own.refusal = "does not exist";
    return own;
}

std::vector<Trash> allOfTopFolder(int topFd, const std::string& topPath, uid_t uid)
{
    const std::string user = std::to_string(uid);
    std::vector<Trash> trashes;
    auto add = [&trashes](Trash trash) {
        if (trash.folder.valid() || !trash.refusal.empty())
            trashes.push_back(std::move(trash));
    };
    Trash sharedOne;
    sharedOne.path = joined(topPath, ".Trash");
    const OwnedFd shared = sharedTrash(topFd, sharedOne.refusal);
    // sharedOne never holds a folder, so it is listed only when .Trash was refused; add() drops
    // what is merely absent.
    add(std::move(sharedOne));
    if (shared.valid()) {
        Trash mine;
        mine.path = joined(topPath, ".Trash/" + user);
        mine.folder = ownFolder(shared.fd(), user.c_str(), uid, false, mine.refusal);
        add(std::move(mine));
    }
    Trash own;
    own.path = joined(topPath, ".Trash-" + user);
    own.folder = ownFolder(topFd, (".Trash-" + user).c_str(), uid, false, own.refusal);
    add(std::move(own));
    return trashes;
}

std::vector<std::string> mountPoints(const std::string& mountsFile)
{
    std::vector<std::string> points;
    std::ifstream table(mountsFile);
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string device;
        std::string point;
        std::string type;
        // Looking into an autofs point could set off a mount, so these are left out.
        if (!(fields >> device >> point >> type) || type == "autofs")
            continue;
        // Done only after the split, as the escape is what keeps a path with a space in one field.
        point = unescaped(point);
        if (std::find(points.begin(), points.end(), point) == points.end())
            points.push_back(point);
    }
    return points;
}

} // namespace TrashFolders

#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

struct statx;

// What a file or folder is, whatever name it has now: the device it lies on,
// its inode, its type and, where the file system keeps one, its birth time.
// An item listed earlier is recognised by this when it is met again, so a
// link or another item swapped in under its name is never taken for it,
// even one that was given the freed inode number of the first.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    // The type bits of the mode (S_IFDIR, S_IFLNK...).
    mode_t type = 0;
    // Nanoseconds since the epoch; 0 where the file system does not say.
    uint64_t born = 0;

    bool known() const { return inode != 0; }
    // Birth times are compared where both sides know theirs.
    bool operator==(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode && type == other.type
            && (born == 0 || other.born == 0 || born == other.born);
    }
};

namespace FolderHandle {

// What statx (with STATX_BASIC_STATS | STATX_BTIME asked) said, as an identity.
FileIdentity identityOf(const struct statx& info);
// Opens an absolute folder path without following a link anywhere on the
// way (no component may be a link); -1 with errno set otherwise (ELOOP or
// ENOTDIR for a link). The descriptor is close-on-exec.
int openNoLinks(const std::string& absolutePath);
// Opens an entry of an open folder as a folder, never through a link.
int openEntry(int parentFd, const char* name);
// The identity of an open descriptor; false when it cannot be looked at.
bool identify(int fd, FileIdentity& identity);
// The identity of an entry of an open folder, not followed.
bool identifyEntry(int parentFd, const char* name, FileIdentity& identity);
// Whether the entry name of parentFd is the root of another mount than
// parentFd's own (a bind mount of the same disk included). Not followed.
bool isMountPoint(int parentFd, const char* name);
// Whether two open descriptors lie on one mount: a rename between them
// cannot fail for crossing file systems (a bind mount of the same disk
// counts as another mount).
bool sameMount(int fd, int otherFd);
// The root folder of the mount the open folder fd lies on, reached by
// climbing "..": its own descriptor, or -1 with errno set.
int openMountRoot(int fd);
// Where the open folder fd is, as the kernel names it; false (ESTALE) when
// that name does not lead back to fd's folder without a link (it was
// removed, moved, or lies outside this process's root).
bool pathOf(int fd, std::string& path);
// openNoLinks and a check that the folder is still the one recorded; -1
// with errno ESTALE when another one has taken its place.
int reopen(const std::string& absolutePath, const FileIdentity& expected);
// Sets the mode of the entry name of parentFd through a descriptor opened
// without following it, when it is still the expected item; false with
// errno set otherwise (ESTALE when something else took its place).
bool changeMode(int parentFd, const char* name, const FileIdentity& expected, mode_t mode);

} // namespace FolderHandle

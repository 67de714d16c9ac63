/*
 * Opens folders without following links and recognises them again by identity rather than by name.
 * Identities come from statx through identityOf, and reopen, pathOf and changeMode compare a fresh
 * one with the one expected before they report success. The checks are made on open descriptors,
 * so a name that changes hands meanwhile does not alter what was checked. Functions that return a
 * descriptor leave it to the caller to close.
 */
#include "fs/FolderHandle.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Shared by openat2 and openat. O_NOFOLLOW guards only the last component of a path, which is why
// longer paths need more than these flags.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr unsigned kIdentityMask = STATX_TYPE | STATX_INO | STATX_BTIME;

// Kernels before 5.6 (or a sandbox that filters openat2) get the same
// answer one component at a time.
int openComponentByComponent(const std::string& path)
{
    int fd = ::open("/", kFolderFlags);
    size_t start = 1;
    while (fd >= 0 && start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            ::close(fd);
            errno = EINVAL;
            return -1;
        }
        const int next = ::openat(fd, part.c_str(), kFolderFlags);
        // Saved around the close, which may overwrite it. After a failed step fd becomes -1, the
        // loop ends and the caller finds the errno of that step.
        const int error = errno;
        ::close(fd);
        errno = error;
        fd = next;
    }
    return fd;
}

bool lookAt(int fd, const char* name, int flags, FileIdentity& identity)
{
    struct statx info {};
    // On failure identity keeps what it held before.
    if (::statx(fd, name, flags | AT_NO_AUTOMOUNT, kIdentityMask, &info) != 0)
        return false;
    identity = FolderHandle::identityOf(info);
    return true;
}

} // namespace

namespace FolderHandle {

FileIdentity identityOf(const struct statx& info)
{
    FileIdentity identity;
    identity.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    identity.inode = ino_t(info.stx_ino);
    identity.type = mode_t(info.stx_mode) & S_IFMT;
    // Left at 0 when no birth time was reported, which the comparison treats as unknown. 2 seconds
    // and 5 nanoseconds become 2000000005.
    if (info.stx_mask & STATX_BTIME)
        identity.born = uint64_t(info.stx_btime.tv_sec) * 1'000'000'000u + info.stx_btime.tv_nsec;
    return identity;
}

int openNoLinks(const std::string& absolutePath)
{
    // c_str() would end at an embedded zero byte, and a shorter path than the one given would be
    // opened.
    if (absolutePath.empty() || absolutePath.front() != '/' || absolutePath.find('\0') != std::string::npos) {
        errno = EINVAL;
        return -1;
    }
    // Zeroed because openat2 rejects a call whose unused fields hold something. The resolve flags
    // extend the ban on links to each component on the way.
    open_how how{};
    how.flags = kFolderFlags;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, absolutePath.c_str(), &how, sizeof how);
    if (fd >= 0)
        return int(fd);
    // These three can mean that the call itself is not to be had. Others, such as ELOOP or ENOENT,
    // are the answer about the path and are returned as they are.
    if (errno != ENOSYS && errno != EPERM && errno != E2BIG)
        return -1;
    return openComponentByComponent(absolutePath);
}

int openEntry(int parentFd, const char* name)
{
    // name must be a single component, since a link earlier in a longer one would be followed.
    return ::openat(parentFd, name, kFolderFlags);
}

bool identify(int fd, FileIdentity& identity)
{
    // The empty name with this flag means the descriptor itself.
    return lookAt(fd, "", AT_EMPTY_PATH, identity);
}

bool identifyEntry(int parentFd, const char* name, FileIdentity& identity)
{
    return lookAt(parentFd, name, AT_SYMLINK_NOFOLLOW, identity);
}

bool isMountPoint(int parentFd, const char* name)
{
    constexpr unsigned wanted = STATX_TYPE | STATX_INO | STATX_MNT_ID;
    struct statx entry {};
    if (::statx(parentFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, wanted, &entry) != 0)
        return false;
    if ((entry.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (entry.stx_attributes & STATX_ATTR_MOUNT_ROOT))
        return true;
    struct statx parent {};
    if (::statx(parentFd, "", AT_EMPTY_PATH, wanted, &parent) != 0)
        return false;
    // Tells a bind mount of the same disk apart; the device numbers compared last are equal there
    // and serve when an id is not reported.
    if ((parent.stx_mask & STATX_MNT_ID) && (entry.stx_mask & STATX_MNT_ID) && parent.stx_mnt_id != entry.stx_mnt_id)
        return true;
    return parent.stx_dev_major != entry.stx_dev_major || parent.stx_dev_minor != entry.stx_dev_minor;
}

bool sameMount(int fd, int otherFd)
{
    constexpr unsigned wanted = STATX_INO | STATX_MNT_ID;
    struct statx one {};
    struct statx other {};
    if (::statx(fd, "", AT_EMPTY_PATH, wanted, &one) != 0 || ::statx(otherFd, "", AT_EMPTY_PATH, wanted, &other) != 0)
        return false;
    // Known ids settle it either way; the device numbers are asked only without them.
    if ((one.stx_mask & STATX_MNT_ID) && (other.stx_mask & STATX_MNT_ID))
        return one.stx_mnt_id == other.stx_mnt_id;
    return one.stx_dev_major == other.stx_dev_major && one.stx_dev_minor == other.stx_dev_minor;
}

int openMountRoot(int fd)
{
    // A descriptor of its own, so that climbing never closes the caller's fd. At the top of each
    // round current is the only one held here, and each way out closes it or returns it.
    int current = ::openat(fd, ".", kFolderFlags);
    while (current >= 0) {
        struct statx here {};
        if (::statx(current, "", AT_EMPTY_PATH, STATX_INO, &here) == 0 && (here.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
            && (here.stx_attributes & STATX_ATTR_MOUNT_ROOT))
            return current;
        const int parent = ::openat(current, "..", kFolderFlags);
        FileIdentity up;
        FileIdentity self;
        if (parent < 0 || !identify(parent, up) || !identify(current, self)) {
            const int error = errno;
            if (parent >= 0)
                ::close(parent);
            ::close(current);
            errno = error;
            return -1;
        }
        // ".." of the root is the root itself.
        if ((up.device == self.device && up.inode == self.inode) || !sameMount(parent, current)) {
            ::close(parent);
            return current;
        }
        ::close(current);
        current = parent;
    }
    return -1;
}

bool pathOf(int fd, std::string& path)
{
    char procName[32];
    std::snprintf(procName, sizeof procName, "/proc/self/fd/%d", fd);
    char name[PATH_MAX + 1];
    const ssize_t length = ::readlink(procName, name, sizeof name);
    FileIdentity expected;
    // readlink cuts a long name without saying so, hence a full buffer counts as too long. It also
    // writes no terminating zero, so the length is passed on below.
    if (length <= 0 || size_t(length) >= sizeof name || name[0] != '/' || !identify(fd, expected)) {
        errno = ESTALE;
        return false;
    }
    const std::string found(name, size_t(length));
    // The name is only a claim: for a removed folder the kernel adds " (deleted)" to it. path is
    // set only once the name has led back to the same folder.
    const int again = reopen(found, expected);
    if (again < 0)
        return false;
    ::close(again);
    path = found;
    return true;
}

int reopen(const std::string& absolutePath, const FileIdentity& expected)
{
    const int fd = openNoLinks(absolutePath);
    if (fd < 0)
        return -1;
    FileIdentity found;
    if (!identify(fd, found) || !(found == expected)) {
        ::close(fd);
        errno = ESTALE;
        return -1;
    }
    return fd;
}

bool changeMode(int parentFd, const char* name, const FileIdentity& expected, mode_t mode)
{
    // A descriptor that only names the entry: it opens even without the
    // rights the new mode is to give, and never through a link.
    const int fd = ::openat(parentFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    FileIdentity found;
    // A link is refused even when it is the expected item, as a mode is not to be set through one.
    if (!identify(fd, found) || !(found == expected) || found.type == S_IFLNK) {
        ::close(fd);
        errno = ESTALE;
        return false;
    }
    // fchmod refuses such a descriptor; its /proc name reaches the same file.
    char procName[32];
    std::snprintf(procName, sizeof procName, "/proc/self/fd/%d", fd);
    // chmod works on the file this descriptor holds, the same one just identified, even if the
    // entry was renamed or replaced since.
    const bool changed = ::chmod(procName, mode) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return changed;
}

} // namespace FolderHandle

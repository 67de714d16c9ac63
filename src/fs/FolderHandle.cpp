#include "fs/FolderHandle.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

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
    if (info.stx_mask & STATX_BTIME)
        identity.born = uint64_t(info.stx_btime.tv_sec) * 1'000'000'000u + info.stx_btime.tv_nsec;
    return identity;
}

int openNoLinks(const std::string& absolutePath)
{
    if (absolutePath.empty() || absolutePath.front() != '/' || absolutePath.find('\0') != std::string::npos) {
        errno = EINVAL;
        return -1;
    }
    open_how how{};
    how.flags = kFolderFlags;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, absolutePath.c_str(), &how, sizeof how);
    if (fd >= 0)
        return int(fd);
    if (errno != ENOSYS && errno != EPERM && errno != E2BIG)
        return -1;
    return openComponentByComponent(absolutePath);
}

int openEntry(int parentFd, const char* name)
{
    return ::openat(parentFd, name, kFolderFlags);
}

bool identify(int fd, FileIdentity& identity)
{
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
    if ((parent.stx_mask & STATX_MNT_ID) && (entry.stx_mask & STATX_MNT_ID) && parent.stx_mnt_id != entry.stx_mnt_id)
        return true;
    return parent.stx_dev_major != entry.stx_dev_major || parent.stx_dev_minor != entry.stx_dev_minor;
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
    if (!identify(fd, found) || !(found == expected) || found.type == S_IFLNK) {
        ::close(fd);
        errno = ESTALE;
        return false;
    }
    // fchmod refuses such a descriptor; its /proc name reaches the same file.
    char procName[32];
    std::snprintf(procName, sizeof procName, "/proc/self/fd/%d", fd);
    const bool changed = ::chmod(procName, mode) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return changed;
}

} // namespace FolderHandle

/*
 * Walks a folder depth first through file descriptors and reports what it finds to the handover as
 * it goes. getFileSizeWithPat() reads names in batches, inserts a node for each entry it can
 * examine, opens subfolders with openFolder() and calls itself on them, then adds their sums to
 * its own total. Each level keeps its descriptor open until its folder is done. The stop flag ends
 * the walk early, and the sum so far is returned.
 */
#include "cleanup/NodeTreeOperator.h"

#include "cleanup/Progress.h"
#include "cleanup/TreeHandover.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// Entries read from the listing before they are looked at.
constexpr size_t kBatch = 64;

bool isPseudoFileSystem(int fd)
{
    struct statfs fs {};
    if (fstatfs(fd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace

NodeTreeOperator::NodeTreeOperator(TreeHandover& handover, const std::atomic<bool>& stop) : handover_(handover), isStopScan_(stop) {}

// The open flags refuse a link or a non-folder, even if the entry changed after the caller looked
// at it. The file system type matters only when the device changes, and an ordinary mount below is
// still entered.
int NodeTreeOperator::openFolder(int parentFd, const char* name, dev_t parentDevice)
{
    const int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || (st.st_dev != parentDevice && isPseudoFileSystem(fd))) {
        close(fd);
        return -1;
    }
    return fd;
}

quint64 NodeTreeOperator::getOneFileSizeWithPath(const QByteArray& path)
{
    struct stat st {};
    if (lstat(path.constData(), &st) != 0)
        return 0;
    return quint64(st.st_size);
}

quint64 NodeTreeOperator::getFileSizeWithPat(int dirFd, const std::shared_ptr<FileNode>& node, quint64 total)
{
    // On success fdopendir() takes over dirFd and closedir() closes it at the end; the failure
    // path must close it by hand.
    DIR* dir = fdopendir(dirFd);
    if (!dir) {
        close(dirFd);
        return total;
    }
    struct stat self {};
    fstat(dirFd, &self);

    // The names of one batch, one after another, each ending in a zero.
    std::vector<char> names;
    // Offsets, not pointers, because the buffer may move as it grows: "a" and "bc" are stored at 0
    // and 2.
    std::vector<size_t> starts;
    starts.reserve(kBatch);
    bool more = true;
    while (more && !isStopScan_.load(std::memory_order_relaxed)) {
        names.clear();
        starts.clear();
        while (starts.size() < kBatch) {
            const dirent* entry = readdir(dir);
            if (!entry) {
                more = false;
                break;
            }
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            starts.push_back(names.size());
            names.insert(names.end(), name, name + std::strlen(name) + 1);
        }
        for (const size_t start : starts) {
            const char* name = names.data() + start;
            if (Progress::paused())
                Progress::waitWhilePaused(isStopScan_);
            // The wait also ends on a stop request, so the flag is read again after it.
            if (isStopScan_.load(std::memory_order_relaxed))
                break;
            struct stat st {};
            if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(st.st_mode)) {
                auto child = std::make_shared<FileNode>(QByteArray(), name, true, node.get());
                // The folder goes out before its contents, so the receiver meets it before the
                // changes to its children.
                handover_.insert(child);
                const int childFd = openFolder(dirFd, name, self.st_dev);
                if (childFd >= 0) {
                    // Starts from 0 so that childSize covers this subfolder alone; with 100 found
                    // before and 40 inside, total becomes 140.
                    const quint64 childSize = getFileSizeWithPat(childFd, child, 0);
                    handover_.resize(child, childSize);
                    total += childSize;
                }
                // A finished folder shows in its father's size at once.
                handover_.resize(node, total);
            } else {
                auto child = std::make_shared<FileNode>(QByteArray(), name, false, node.get());
                child->size = quint64(st.st_size);
                total += child->size;
                handover_.insert(std::move(child));
            }
        }
        // Files count in their folder's size once per batch.
        if (!starts.empty())
            handover_.resize(node, total);
    }
    closedir(dir);
    return total;
}

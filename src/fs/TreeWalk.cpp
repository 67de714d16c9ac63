#include "fs/TreeWalk.h"

#include "fs/Cores.h"
#include "fs/FolderHandle.h"
#include "fs/OwnedFd.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr unsigned kWanted = STATX_TYPE | STATX_MODE | STATX_UID | STATX_INO | STATX_SIZE | STATX_BTIME | STATX_MNT_ID;

// Listings are read straight from each folder's descriptor, which the walk
// opened as a folder already: opendir would check it again with a stat and
// two fcntl calls, for every folder.
constexpr size_t kListingBytes = 32 * 1024;

// Set by ownWorkingFolder: this thread's working folder is its own to move,
// and this is where it stands between walks.
thread_local OwnedFd homeFolder;

// Where a walk stands in one folder.
struct Frame {
    int fd = -1;          // -1 while let go
    // Names not yet taken from the descriptor; none once it is read to its
    // end or let go.
    std::unique_ptr<char[]> listing;
    long listed = 0;
    long taken = 0;
    // The rest of the listing, read ahead when the descriptor was let go.
    std::vector<std::string> rest;
    size_t nextRest = 0;
    FileIdentity identity;
    std::string name;     // in its parent

    void close()
    {
        listing.reset();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

class Walk {
public:
    Walk(TreeVisitor& visitor, size_t maxOpen) : visitor_(visitor), maxOpen_(maxOpen < 2 ? 2 : maxOpen) {}
    ~Walk()
    {
        for (Frame& frame : frames_)
            frame.close();
        if (homeFolder.valid())
            ::fchdir(homeFolder.fd());
    }

    bool run(int rootFd)
    {
        struct statx root {};
        if (::statx(rootFd, "", AT_EMPTY_PATH, kWanted, &root) != 0) {
            visitor_.unreadable(rootFd, ".", 0, errno);
            return true;
        }
        rootDevice_ = makedev(root.stx_dev_major, root.stx_dev_minor);
        hasMountId_ = root.stx_mask & STATX_MNT_ID;
        rootMount_ = root.stx_mnt_id;
        // A description of its own: reading must not move the caller's offset.
        Frame top;
        top.fd = ::openat(rootFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (top.fd < 0) {
            visitor_.unreadable(rootFd, ".", 0, errno);
            return true;
        }
        top.listing = std::make_unique_for_overwrite<char[]>(kListingBytes);
        top.identity = FolderHandle::identityOf(root);
        frames_.push_back(std::move(top));
        standIn(frames_.back());
        open_ = 1;
        while (!frames_.empty()) {
            const char* name = nextName(frames_.back());
            if (!name) {
                if (!leave())
                    return false;
                continue;
            }
            if (!visitor_.keepGoing())
                return false;
            look(name);
        }
        return true;
    }

private:
    const char* nextName(Frame& frame)
    {
        if (!frame.listing) {
            if (frame.nextRest >= frame.rest.size())
                return nullptr;
            return frame.rest[frame.nextRest++].c_str();
        }
        for (;;) {
            if (frame.taken == frame.listed) {
                const ssize_t got = ::getdents64(frame.fd, frame.listing.get(), kListingBytes);
                if (got <= 0) {
                    if (got < 0)
                        visitor_.unreadable(frame.fd, ".", frames_.size(), errno);
                    frame.listing.reset();
                    return nullptr;
                }
                frame.listed = got;
                frame.taken = 0;
            }
            const auto* entry = reinterpret_cast<const dirent64*>(frame.listing.get() + frame.taken);
            frame.taken += entry->d_reclen;
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            return name;
        }
    }

    bool onOtherMount(const struct statx& info) const
    {
        if ((info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (info.stx_attributes & STATX_ATTR_MOUNT_ROOT))
            return true;
        if (hasMountId_ && (info.stx_mask & STATX_MNT_ID) && info.stx_mnt_id != rootMount_)
            return true;
        return makedev(info.stx_dev_major, info.stx_dev_minor) != rootDevice_;
    }

    void look(const char* name)
    {
        Frame& frame = frames_.back();
        const size_t depth = frames_.size();
        const int from = inWorkingFolder_ ? AT_FDCWD : frame.fd;
        // Filled whole by a look that succeeds, so not zeroed first: that is
        // 256 bytes for every entry.
        struct statx info;
        if (::statx(from, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kWanted, &info) != 0) {
            // Gone since it was listed: nothing to report.
            if (errno != ENOENT)
                visitor_.unreadable(frame.fd, name, depth, errno);
            return;
        }
        const WalkEntry entry{frame.fd, name, depth, mode_t(info.stx_mode), uid_t(info.stx_uid), info.stx_size,
                              FolderHandle::identityOf(info)};
        if (!S_ISDIR(info.stx_mode)) {
            visitor_.file(entry);
            return;
        }
        if (onOtherMount(info)) {
            visitor_.mountPoint(entry);
            return;
        }
        if (open_ >= maxOpen_)
            letGoOldest();
        int fd = FolderHandle::openEntry(from, name);
        if (fd < 0 && errno != ENOENT && visitor_.retryOpen(entry, errno))
            fd = FolderHandle::openEntry(from, name);
        if (fd < 0) {
            if (errno != ENOENT)
                visitor_.unopened(entry, errno);
            return;
        }
        FileIdentity opened;
        if (!FolderHandle::identify(fd, opened) || !(opened == entry.identity)) {
            // Swapped between the look and the open.
            ::close(fd);
            visitor_.unopened(entry, ESTALE);
            return;
        }
        if (!visitor_.enterFolder(entry)) {
            ::close(fd);
            return;
        }
        Frame child;
        child.fd = fd;
        child.listing = std::make_unique_for_overwrite<char[]>(kListingBytes);
        child.identity = opened;
        child.name = name;
        frames_.push_back(std::move(child));
        standIn(frames_.back());
        ++open_;
    }

    // Names are looked up from frame's folder from now on. Looked up from
    // the working folder, a name costs no reference on a descriptor that
    // the process's other threads share; where the folder cannot be made
    // the working one, its descriptor serves.
    void standIn(const Frame& frame)
    {
        inWorkingFolder_ = homeFolder.valid() && ::fchdir(frame.fd) == 0;
    }

    // The shallowest open folder reads the rest of its listing and lets its
    // descriptor go; it is opened again on the way back up.
    void letGoOldest()
    {
        Frame& oldest = frames_[firstOpen_];
        // One opened again on the way up holds its rest already.
        if (oldest.listing) {
            while (const char* name = nextName(oldest))
                oldest.rest.emplace_back(name);
        }
        oldest.close();
        ++firstOpen_;
        --open_;
    }

    bool leave()
    {
        if (frames_.size() == 1) {
            frames_.back().close();
            frames_.pop_back();
            return true;
        }
        Frame& child = frames_.back();
        Frame& parent = frames_[frames_.size() - 2];
        if (parent.fd < 0) {
            const int up = ::openat(child.fd, "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            FileIdentity found;
            if (up < 0 || !FolderHandle::identify(up, found) || !(found == parent.identity)) {
                if (up >= 0)
                    ::close(up);
                errno = ESTALE;
                return false;
            }
            parent.fd = up;
            --firstOpen_;
            ++open_;
        }
        const std::string name = std::move(child.name);
        const size_t depth = frames_.size() - 1;
        child.close();
        frames_.pop_back();
        standIn(parent);
        --open_;
        visitor_.leaveFolder(parent.fd, name.c_str(), depth);
        return true;
    }

    TreeVisitor& visitor_;
    size_t maxOpen_;
    std::vector<Frame> frames_;
    size_t open_ = 0;
    size_t firstOpen_ = 0;
    dev_t rootDevice_ = 0;
    bool hasMountId_ = false;
    uint64_t rootMount_ = 0;
    bool inWorkingFolder_ = false;
};

} // namespace

bool walkTree(int rootFd, TreeVisitor& visitor, size_t maxOpen)
{
    Walk walk(visitor, maxOpen);
    return walk.run(rootFd);
}

bool ownWorkingFolder()
{
    if (!homeFolder.valid() && ::unshare(CLONE_FS) == 0)
        homeFolder.reset(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    return homeFolder.valid();
}

unsigned walkingThreads()
{
    return workerThreads();
}

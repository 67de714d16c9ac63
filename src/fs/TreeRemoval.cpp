/*
 * Removes or measures one named entry of an open folder. Both operations look at the name without
 * following a link, deal with a plain file or a mount point at once, and otherwise open the folder
 * and hand it to walkTree with a visitor: Remover unlinks as the walk goes, Measurer only adds up.
 * The visitor writes straight into the caller's report, so what was counted stands even when the
 * walk breaks off. The walk never announces the folder it starts from, so removeEntry has to
 * remove that one itself, last.
 */
#include "fs/TreeRemoval.h"

#include "fs/TreeWalk.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

LeftReason reasonOf(int error)
{
    // ESTALE is also what the walk passes on when a folder was swapped between the look and the
    // open. EBUSY comes from the kernel when something is mounted on the name being unlinked.
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return LeftReason::NoRight;
    case EBUSY:
        return LeftReason::MountPoint;
    case ESTALE:
        return LeftReason::Changed;
    default:
        return LeftReason::Failed;
    }
}

bool isOwnFolder(int fd, struct stat& info)
{
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

// Makes a folder of the user's own writable and searchable, on its
// descriptor, so its entries can go. Root needs no such help.
bool mendFolder(int fd)
{
    // False also when the owner already has all three rights: the mode was not the obstacle then,
    // and a second try would fail the same way.
    struct stat info {};
    if (::geteuid() == 0 || !isOwnFolder(fd, info) || (info.st_mode & S_IRWXU) == S_IRWXU)
        return false;
    // The mask drops the file type bits, which fchmod does not take, and keeps the setgid and
    // sticky bits: 040555 becomes 0555, then 0755.
    return ::fchmod(fd, (info.st_mode & 07777) | S_IRWXU) == 0;
}

// unlinkat, once more after mending the folder when the folder's rights
// were what stood in the way.
int unlinkIn(int folderFd, const char* name, int flags)
{
    // Unlinking needs write and search rights on the folder holding the name, not on the entry, so
    // it is folderFd that gets mended.
    if (::unlinkat(folderFd, name, flags) == 0)
        return 0;
    if ((errno == EACCES || errno == EPERM) && mendFolder(folderFd) && ::unlinkat(folderFd, name, flags) == 0)
        return 0;
    return -1;
}

// An obstacle is counted once, where it is met. If c in a/b/c cannot be unlinked, left becomes 1;
// removing b and then a fails with ENOTEMPTY, which adds nothing.
class Remover : public TreeVisitor {
public:
    explicit Remover(RemovalReport& report) : report_(report) {}

    bool retryOpen(const WalkEntry& entry, int error) override
    {
        // Only the owner can gain from a changed mode, and root is not held back by one. True
        // makes the walk open the folder once more and compare its identity again.
        if ((error != EACCES && error != EPERM) || ::geteuid() == 0 || entry.owner != ::geteuid())
            return false;
        return FolderHandle::changeMode(entry.folderFd, entry.name, entry.identity, (entry.mode & 07777) | S_IRWXU);
    }
    bool enterFolder(const WalkEntry&) override { return true; }
    void file(const WalkEntry& entry) override
    {
        if (unlinkIn(entry.folderFd, entry.name, 0) != 0) {
            stay(reasonOf(errno), entry.name, errno);
            return;
        }
        // Counted only after the unlink succeeded, so the totals never include what stayed.
        report_.bytes += entry.size;
        ++report_.entries;
    }
    void leaveFolder(int parentFd, const char* name, size_t) override
    {
        if (unlinkIn(parentFd, name, AT_REMOVEDIR) == 0) {
            ++report_.entries;
            return;
        }
        // What stayed inside it was reported already.
        if (errno != ENOTEMPTY && errno != EEXIST)
            stay(reasonOf(errno), name, errno);
    }
    void mountPoint(const WalkEntry& entry) override { stay(LeftReason::MountPoint, entry.name, 0); }
    void unreadable(int, const char* name, size_t, int error) override { stay(reasonOf(error), name, error); }

private:
    void stay(LeftReason reason, const char* name, int error)
    {
        ++report_.left;
        // Later obstacles raise the count but leave the first reason and its detail in place.
        if (report_.reason != LeftReason::None)
            return;
        report_.reason = reason;
        report_.detail = name;
        if (reason == LeftReason::MountPoint)
            report_.detail += ": another file system is mounted there";
        else if (error != 0)
            report_.detail += std::string(": ") + std::strerror(error);
    }

    RemovalReport& report_;
};

class Measurer : public TreeVisitor {
public:
    explicit Measurer(MeasureReport& report) : report_(report) {}

    bool enterFolder(const WalkEntry&) override { return true; }
    void file(const WalkEntry& entry) override { report_.bytes += entry.size; }
    void leaveFolder(int, const char*, size_t) override {}
    void mountPoint(const WalkEntry&) override { ++report_.mountPoints; }
    void unreadable(int, const char*, size_t, int) override { ++report_.unreadableFolders; }

private:
    MeasureReport& report_;
};

constexpr unsigned kWanted = STATX_TYPE | STATX_MODE | STATX_UID | STATX_INO | STATX_SIZE | STATX_BTIME;

// The entries of the open folder fd measured on up to threads threads, one
// entry at a time each; every entry is measured beneath fd as a lone call
// would, so links and other mounts count the same way.
void measureSideBySide(int fd, unsigned threads, MeasureReport& report)
{
    // closedir closes the descriptor it was given, so the listing gets a duplicate and fd stays
    // open for the lookups below.
    const int listed = ::dup(fd);
    DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!listing) {
        if (listed >= 0)
            ::close(listed);
        ++report.unreadableFolders;
        return;
    }
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error; only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    if (errno != 0)
        ++report.unreadableFolders;
    ::closedir(listing);

    std::atomic<size_t> next{0};
    std::mutex adding;
    // Each thread draws the next unused index, so no entry is measured twice and a large folder
    // holds up just one thread. Sums are kept locally and added under the lock once per thread.
    auto measure = [&] {
        MeasureReport own;
        for (size_t k = next++; k < names.size(); k = next++) {
            const MeasureReport one = TreeRemoval::measureEntry(fd, names[k].c_str());
            own.bytes += one.bytes;
            own.unreadableFolders += one.unreadableFolders;
            own.mountPoints += one.mountPoints;
        }
        std::lock_guard lock(adding);
        report.bytes += own.bytes;
        report.unreadableFolders += own.unreadableFolders;
        report.mountPoints += own.mountPoints;
    };
    std::vector<std::thread> helpers;
    // The calling thread works too, so one helper fewer is started: 4 threads and 3 names give 2
    // helpers.
    for (unsigned i = 1; i < threads && i < names.size(); ++i) {
        try {
            helpers.emplace_back(measure);
        } catch (const std::system_error&) {
            break; // no thread to be had: this one measures the rest
        }
    }
    measure();
    // The helpers use names, next and report by reference, so they must end before this function
    // returns.
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace

namespace TreeRemoval {

RemovalReport removeEntry(int parentFd, const char* name, const FileIdentity* expected)
{
    RemovalReport report;
    auto refuse = [&report](LeftReason reason, std::string detail) {
        report.reason = reason;
        report.detail = std::move(detail);
        report.left = 1;
        return report;
    };
    // A slash or a dot name could lead out of parentFd, so these are refused before any system
    // call sees them.
    if (!name || !*name || std::strchr(name, '/') || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return refuse(LeftReason::Scope, std::string("not a name in its folder: ") + (name ? name : ""));
    struct statx info {};
    if (::statx(parentFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kWanted, &info) != 0) {
        if (errno == ENOENT) {
            report.gone = true;
            return report;
        }
        return refuse(reasonOf(errno), std::string(name) + ": " + std::strerror(errno));
    }
    const FileIdentity found = FolderHandle::identityOf(info);
    if (expected && !(found == *expected))
        return refuse(LeftReason::Changed, std::string(name) + ": not the item that was listed");
    if (!S_ISDIR(info.stx_mode)) {
        // Plain unlinkat here: the folder holding the entry lies outside the removal, so its mode
        // is left alone.
        if (::unlinkat(parentFd, name, 0) != 0)
            return refuse(reasonOf(errno), std::string(name) + ": " + std::strerror(errno));
        report.gone = true;
        report.bytes = info.stx_size;
        report.entries = 1;
        return report;
    }
    if (FolderHandle::isMountPoint(parentFd, name))
        return refuse(LeftReason::MountPoint, std::string(name) + ": another file system is mounted there");
    int fd = FolderHandle::openEntry(parentFd, name);
    if (fd < 0 && (errno == EACCES || errno == EPERM) && ::geteuid() != 0 && info.stx_uid == ::geteuid()) {
        if (FolderHandle::changeMode(parentFd, name, found, (info.stx_mode & 07777) | S_IRWXU))
            fd = FolderHandle::openEntry(parentFd, name);
    }
    if (fd < 0)
        return refuse(reasonOf(errno), std::string(name) + ": " + std::strerror(errno));
    // The name may have been given to another folder since statx; the open descriptor must match
    // what was looked at before anything in it is removed.
    FileIdentity opened;
    if (!FolderHandle::identify(fd, opened) || !(opened == found)) {
        ::close(fd);
        return refuse(LeftReason::Changed, std::string(name) + ": not the item that was listed");
    }
    Remover remover(report);
    const bool walked = walkTree(fd, remover);
    ::close(fd);
    // Remover never asks for a stop, so false means the walk could not get back up to a parent
    // folder.
    if (!walked) {
        report.left += 1;
        if (report.reason == LeftReason::None) {
            report.reason = LeftReason::Changed;
            report.detail = std::string(name) + ": the folder was moved while it was removed";
        }
        return report;
    }
    if (::unlinkat(parentFd, name, AT_REMOVEDIR) == 0) {
        report.gone = true;
        ++report.entries;
    } else if (report.reason == LeftReason::None) {
        // Reached only when nothing inside was reported; otherwise the failure follows from an
        // obstacle already counted.
        report.left += 1;
        report.reason = reasonOf(errno);
        report.detail = std::string(name) + ": " + std::strerror(errno);
    }
    return report;
}

MeasureReport measureEntry(int parentFd, const char* name, unsigned threads)
{
    MeasureReport report;
    struct statx info {};
    if (::statx(parentFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kWanted, &info) != 0)
        return report;
    report.exists = true;
    if (!S_ISDIR(info.stx_mode)) {
        report.bytes = info.stx_size;
        return report;
    }
    if (FolderHandle::isMountPoint(parentFd, name)) {
        report.mountPoints = 1;
        return report;
    }
    const int fd = FolderHandle::openEntry(parentFd, name);
    if (fd < 0) {
        report.unreadableFolders = 1;
        return report;
    }
    // The side-by-side calls use the default of one thread, so they come through the other branch
    // and start no further threads.
    if (threads > 1)
        measureSideBySide(fd, threads, report);
    else {
        Measurer measurer(report);
        walkTree(fd, measurer);
    }
    ::close(fd);
    return report;
}

const char* reasonName(LeftReason reason)
{
    switch (reason) {
    case LeftReason::None:
        return "none";
    case LeftReason::Scope:
        return "scope";
    case LeftReason::MountPoint:
        return "mount point";
    case LeftReason::NoRight:
        return "no right";
    case LeftReason::Changed:
        return "changed";
    case LeftReason::Failed:
        return "failed";
    }
    // Reached only by a value that is none of the enumerators.
    return "failed";
}

} // namespace TreeRemoval

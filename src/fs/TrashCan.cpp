/*
 * Moves an entry into a Trash folder by rename, and empties such a folder. moveToTrash() picks the
 * Trash: the home one when it shares the item's mount, otherwise one at the top of the item's own
 * mount; moveInto() then writes a record in info/ and renames the item into files/ under the
 * matching name. empty() takes the items first and then the records whose items are gone. The work
 * is done relative to open folder descriptors, while path strings serve for messages and records.
 * Refusals come back as text in the outcome.
 */
#include "fs/TrashCan.h"

#include "fs/FolderHandle.h"
#include "fs/TrashFolders.h"
#include "fs/TreeRemoval.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kRecordSuffix[] = ".trashinfo";
// Tries at a free name in files/ before giving up.
constexpr unsigned kNameTries = 100'000;

TrashCan::MoveOutcome stays(std::string why)
{
    return {false, std::move(why)};
}

std::string errorText(int error)
{
    return std::strerror(error);
}

// The name goes to calls that take it relative to a folder, so a slash or .. could reach outside
// it, and a NUL would cut it short.
bool plainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

// A record's path is escaped as in a URL, so any bytes at all survive.
std::string escaped(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
            || std::strchr("-._~/", byte) != nullptr;
        // strchr also finds the NUL that ends its list, so byte 0 has to be kept out here; it
        // becomes %00, as a space becomes %20.
        if (plain && byte != 0) {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
    return out;
}

std::string deletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The name in files/ at the n-th try: the item's own, then with ".2",
// ".3"... after it; cut short, never inside a UTF-8 sequence, so that its
// record's name still fits in a folder entry.
std::string storedName(const std::string& name, unsigned n)
{
    const std::string suffix = n == 1 ? std::string() : "." + std::to_string(n);
    // With NAME_MAX 255 and the 10 bytes of the record suffix, the first try has 245 bytes for the
    // name and the second, with ".2", has 243.
    const size_t room = NAME_MAX - (sizeof kRecordSuffix - 1) - suffix.size();
    if (name.size() <= room)
        return name + suffix;
    size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut) + suffix;
}

// Where folderPath/name lies below topPath, for a record beside that top
// folder; false when it does not lie below it.
bool relativeTo(const std::string& topPath, const std::string& folderPath, const std::string& name, std::string& relative)
{
    // The root already ends in a slash, so the prefix test below, which adds one, would not match:
    // here /home/u gives home/u. That added slash keeps /mnt/ab from counting as below /mnt/a.
    if (topPath == "/")
        relative = folderPath.substr(1);
    else if (folderPath == topPath)
        relative.clear();
    else if (folderPath.compare(0, topPath.size() + 1, topPath + "/") == 0)
        relative = folderPath.substr(topPath.size() + 1);
    else
        return false;
    relative += relative.empty() ? name : "/" + name;
    return true;
}

bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return true;
}

// A rename that never replaces what is there; where the file system cannot
// promise that, a look first.
int renameNoReplace(int fromFd, const char* from, int toFd, const char* to)
{
    if (::renameat2(fromFd, from, toFd, to, RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL is the answer of a file system without RENAME_NOREPLACE. Anything else goes back to
    // the caller, who takes EEXIST as the cue to try the next name.
    if (errno != EINVAL)
        return -1;
    struct stat info {};
    if (::fstatat(toFd, to, &info, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(fromFd, from, toFd, to);
}

// The record goes first, under a name taken with O_EXCL: two moves never
// share one, and an item in files/ always has its record.
TrashCan::MoveOutcome moveInto(int folderFd, const std::string& name, const std::string& path, const TrashFolders::Trash& trash,
                               const std::string& recorded, uid_t uid)
{
    std::string refusal;
    const OwnedFd files = TrashFolders::ownFolder(trash.folder.fd(), "files", uid, true, refusal);
    if (!files.valid())
        return stays(path + " stays: " + trash.path + "/files " + refusal);
    const OwnedFd info = TrashFolders::ownFolder(trash.folder.fd(), "info", uid, true, refusal);
    if (!info.valid())
        return stays(path + " stays: " + trash.path + "/info " + refusal);
    const std::string text = "[Trash Info]\nPath=" + escaped(recorded) + "\nDeletionDate=" + deletionDate() + "\n";
    for (unsigned n = 1; n <= kNameTries; ++n) {
        const std::string stored = storedName(name, n);
        const std::string recordName = stored + kRecordSuffix;
        // If notes.trashinfo exists, the next try is notes.2.trashinfo and the item is stored as
        // notes.2: record and item share the stem by which empty() pairs them.
        OwnedFd record(::openat(info.fd(), recordName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!record.valid() && errno == EEXIST)
            continue;
        if (!record.valid())
            return stays(path + " stays: " + trash.path + "/info: " + errorText(errno));
        if (!writeAll(record.fd(), text)) {
            const int error = errno;
            ::unlinkat(info.fd(), recordName.c_str(), 0);
            return stays(path + " stays: " + trash.path + "/info: " + errorText(error));
        }
        record.reset();
        if (renameNoReplace(folderFd, name.c_str(), files.fd(), stored.c_str()) == 0)
            return {true, trash.path + "/files/" + stored};
        // Kept because unlinkat() may change errno. The record is taken back since no item came to
        // stand behind it; only a name already in files/ leads to another try.
        const int error = errno;
        ::unlinkat(info.fd(), recordName.c_str(), 0);
        if (error != EEXIST)
            return stays(path + ": " + errorText(error));
    }
    return stays(path + " stays: no free name in " + trash.path);
}

// Lists all names before the caller removes any, so removals do not disturb the listing. If
// reading fails partway, the names so far are returned with error set.
std::vector<std::string> namesIn(int folderFd, int& error)
{
    std::vector<std::string> names;
    // A descriptor of its own: listing moves the offset.
    const int listing = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        error = errno;
        if (listing >= 0)
            ::close(listing);
        return names;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
        // readdir() returns null both at the end and on failure; a zeroed errno tells them apart.
        errno = 0;
    }
    error = errno;
    ::closedir(dir);
    return names;
}

std::string leftText(const std::string& where, const std::string& name, const RemovalReport& report)
{
    // The report names the entry that stayed: this one, or one inside it.
    if (report.detail.compare(0, name.size() + 1, name + ":") == 0)
        return where + "/" + report.detail;
    return where + "/" + name + ": " + (report.detail.empty() ? TreeRemoval::reasonName(report.reason) : report.detail);
}

// keep picks names to pass over. An entry that stays is noted in outcome.left and the loop goes
// on; report.entries is added even when the entry itself stayed.
void removeAll(int folderFd, const std::string& where, TrashCan::EmptyOutcome& outcome,
               const std::function<bool(const std::string&)>& keep = {})
{
    int error = 0;
    for (const std::string& name : namesIn(folderFd, error)) {
        if (keep && keep(name))
            continue;
        const RemovalReport report = TreeRemoval::removeEntry(folderFd, name.c_str());
        outcome.removed += report.entries;
        if (!report.gone)
            outcome.left.push_back(leftText(where, name, report));
    }
    if (error != 0)
        outcome.left.push_back(where + ": " + errorText(error));
}

} // namespace

namespace TrashCan {

MoveOutcome moveToTrash(int folderFd, const std::string& name, const std::string& path, const std::string& dataHome, uid_t uid)
{
    if (!plainName(name))
        return stays("not a name in its folder: " + name);
    struct stat entry {};
    if (::fstatat(folderFd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return stays(path + ": " + errorText(errno));
    if (S_ISDIR(entry.st_mode) && FolderHandle::isMountPoint(folderFd, name.c_str()))
        return stays(path + ": another file system is mounted there");
    std::string refusal;
    const OwnedFd data = TrashFolders::openDataHome(dataHome, true, refusal);
    TrashFolders::Trash trash;
    std::string recorded;
    // A rename cannot cross mounts, so the home Trash serves only an item on its own mount; a data
    // home that could not be opened also leads to the other branch.
    if (data.valid() && FolderHandle::sameMount(data.fd(), folderFd)) {
        if (path.empty() || path.front() != '/')
            return stays("not an absolute path: " + path);
        trash = TrashFolders::home(data.fd(), dataHome, uid, true);
        recorded = path;
    } else {
        // The paths are asked of the descriptors, not taken from path, and the record is relative
        // to the mount's top, so it still holds when the volume is mounted elsewhere.
        const OwnedFd top(FolderHandle::openMountRoot(folderFd));
        std::string topPath;
        std::string folderPath;
        if (!top.valid() || !FolderHandle::pathOf(top.fd(), topPath) || !FolderHandle::pathOf(folderFd, folderPath)
            || !relativeTo(topPath, folderPath, name, recorded))
            return stays(path + " stays: the top folder of its file system cannot be told");
        trash = TrashFolders::forTopFolder(top.fd(), topPath, uid, true);
    }
    if (!trash.folder.valid())
        return stays(path + " stays: " + trash.path + " " + trash.refusal + ", and a Trash on another file system is never used");
    // ownFolder() compares a folder only with its parent, and sharedTrash() does not compare
    // .Trash with the top folder; this compares the chosen Trash with the item's folder directly.
    if (!FolderHandle::sameMount(trash.folder.fd(), folderFd))
        return stays(path + " stays: " + trash.path + " is on another file system");
    return moveInto(folderFd, name, path, trash, recorded, uid);
}

EmptyOutcome empty(int trashFd, const std::string& path, uid_t uid)
{
    EmptyOutcome outcome;
    std::string refusal;
    const OwnedFd files = TrashFolders::ownFolder(trashFd, "files", uid, false, refusal);
    if (!refusal.empty())
        outcome.left.push_back(path + "/files " + refusal);
    // Records go only where files/ could be looked at.
    const bool filesKnown = refusal.empty();
    if (files.valid())
        removeAll(files.fd(), path + "/files", outcome);
    // This call overwrites refusal, which is why filesKnown was taken before it. A missing folder
    // gives no refusal and is simply passed over.
    const OwnedFd info = TrashFolders::ownFolder(trashFd, "info", uid, false, refusal);
    if (!refusal.empty())
        outcome.left.push_back(path + "/info " + refusal);
    if (info.valid() && filesKnown) {
        removeAll(info.fd(), path + "/info", outcome, [&files](const std::string& name) {
            const size_t suffix = sizeof kRecordSuffix - 1;
            // a.trashinfo stays while files/a is there. A name without the suffix, or the bare
            // suffix, belongs to no item and is not kept; nor is any name when files/ does not
            // exist.
            if (!files.valid() || name.size() <= suffix || name.compare(name.size() - suffix, suffix, kRecordSuffix) != 0)
                return false;
            struct stat item {};
            return ::fstatat(files.fd(), name.substr(0, name.size() - suffix).c_str(), &item, AT_SYMLINK_NOFOLLOW) == 0;
        });
    }
    // Where the desktop's Trash service puts what it is still removing.
    const OwnedFd expunged = TrashFolders::ownFolder(trashFd, "expunged", uid, false, refusal);
    if (!refusal.empty())
        outcome.left.push_back(path + "/expunged " + refusal);
    if (expunged.valid())
        removeAll(expunged.fd(), path + "/expunged", outcome);
    return outcome;
}

} // namespace TrashCan

/*
 * Removes listed entries as root after checking each request against a scope worked out here from
 * the user's home. scopeForHome fills that scope; removeAll then builds one Protected from it and
 * hands the requests one by one to removeOne. There the path is first judged as text, then its
 * folder is opened without following links and compared with the identity listed, and the removal
 * itself starts from that descriptor. Requests must keep their order, because one may depend on
 * the report of an earlier one. A request that fails a check yields a report with a reason and
 * does not stop those after it.
 */
#include "fs/AdministratorRemoval.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes on every way out.
struct Descriptor {
    explicit Descriptor(int fd = -1) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Two copies would close the same number twice, and the second close could hit a descriptor
    // opened in between.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

// Absolute, without empty, "." or ".." parts and without a trailing slash:
// the one spelling a path compared as text may have.
bool isPlainAbsolute(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return false;
    if (path == "/")
        return true;
    size_t start = 1;
    // The <= lets the loop run once more after a trailing slash: for "/a/" start becomes 3, the
    // size, and the empty part found there refuses the path. For "/a" start is already 3 with a
    // size of 2, so the loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool isPlainName(const std::string& name)
{
    // One component and no way up: a slash or ".." would let the entry lie outside the folder it
    // is checked against.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string joined(const std::string& folder, const std::string& name)
{
    // Pastes text without checking it, so both parts must already be plain. The root is a case of
    // its own, to give "/opt" and not "//opt".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Strictly below folder.
bool isBelow(const std::string& path, const std::string& folder)
{
    if (folder == "/")
        return path.size() > 1 && path.front() == '/';
    // The character after the prefix must be a slash: "/opt/ab" is below "/opt" but not below
    // "/op", where that character is "t".
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

std::string parentOf(const std::string& path)
{
    // Expects a path with a slash in it. "/opt/a" gives "/opt"; "/opt" and "/" both give "/", so
    // climbing step by step ends at the root.
    const size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The download folder a user-dirs.dirs names, as the file writes it
// ("$HOME/..." or an absolute path, double-quoted, backslash escapes); the
// last line for it counts. Empty when there is none or it is not plain.
std::string downloadFolderIn(std::string_view text, const std::string& home)
{
    constexpr std::string_view key = "XDG_DOWNLOAD_DIR";
    std::string found;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const auto skipBlanks = [&line] {
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
                line.remove_prefix(1);
        };
        skipBlanks();
        if (line.substr(0, key.size()) != key)
            continue;
        line.remove_prefix(key.size());
        skipBlanks();
        // Also drops longer names that merely begin with the key, as the next character is then
        // not "=".
        if (line.empty() || line.front() != '=')
            continue;
        line.remove_prefix(1);
        skipBlanks();
        if (line.empty() || line.front() != '"')
            continue;
        line.remove_prefix(1);
        std::string value;
        bool closed = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                // Takes the character after the backslash as it stands, so an escaped quote does
                // not end the value.
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        // A last line with an unclosed or relative value clears what an earlier line gave, so the
        // caller uses its default and not a setting that was overridden. Lines skipped further up,
        // such as one without an opening quote, leave the earlier value in place.
        if (!closed)
            found.clear();
        else if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
            found = home + value.substr(5);
        else if (!value.empty() && value.front() == '/')
            found = value;
        else
            found.clear();
    }
    // With the home /home/u, "$HOME/Load/" has become "/home/u/Load/" and is cut to "/home/u/Load"
    // here, since the plain form has no trailing slash. "$HOME" alone gives the home itself, which
    // is not strictly below it, and so ends up empty.
    while (found.size() > 1 && found.back() == '/')
        found.pop_back();
    return isPlainAbsolute(found) && isBelow(found, home) ? found : std::string();
}

std::string downloadFolder(const std::string& home)
{
    const std::string fallback = home + "/Downloads";
    // Opened first, and the file then relative to it, so that a link at .config is refused as well
    // as one at the file itself.
    const Descriptor config(FolderHandle::openNoLinks(home + "/.config"));
    if (config.fd < 0)
        return fallback;
    // The user's own file, read as root: never through a link, never a FIFO
    // that would hold the helper, never more than such a file can need.
    const Descriptor file(::openat(config.fd, "user-dirs.dirs", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    // Asks the open descriptor and not the name, so the type checked is that of the very file read
    // below.
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return fallback;
    std::string text(64 * 1024, '\0');
    const ssize_t length = ::read(file.fd, text.data(), text.size());
    if (length <= 0)
        return fallback;
    text.resize(size_t(length));
    const std::string named = downloadFolderIn(text, home);
    return named.empty() ? fallback : named;
}

// What a removal may never take: these folders and whatever holds one, by
// path and, so that another spelling of the same folder does not slip by,
// by what they and every folder above them lead to.
class Protected {
public:
    explicit Protected(const AdministratorScope& scope)
    {
        add("/");
        add(scope.home);
        // The folders that are searched are themselves kept, while entries inside them may go:
        // /opt is refused, /opt/app is not.
        for (const auto* list : {&scope.homes, &scope.searchedFolders, &scope.applicationFolders}) {
            for (const std::string& path : *list)
                add(path);
        }
    }

    // Why the entry at path, listed as identity, may not go; empty when it
    // may.
    std::string refusal(const std::string& path, const FileIdentity& identity) const
    {
        for (const std::string& folder : paths_) {
            // Looks upwards only: with /home/u/.config kept, /home/u and /home are refused too
            // because they hold it, but /home/u/.config/app passes.
            if (folder == path || isBelow(folder, path))
                return path + ": " + folder + " is never removed, nor what holds it";
        }
        // Catches a path that differs as text but names a kept folder or one above it, for example
        // through a bind mount. It compares the identity the request lists for the entry.
        if (std::find(identities_.begin(), identities_.end(), identity) != identities_.end())
            return path + ": the same folder as one that is never removed, or one above it";
        return {};
    }

private:
    void add(const std::string& path)
    {
        // A relative path would never reach "/" in the loop below, which has no other end.
        if (path.empty() || path.front() != '/')
            return;
        paths_.push_back(path);
        // For /home/u/.config this records .config, /home/u, /home and the root. Links are
        // followed here on purpose: the folder a link leads to is the one to keep. A step that
        // does not exist adds no identity, but its path is still kept as text.
        for (std::string step = path;; step = parentOf(step)) {
            struct statx info {};
            if (::statx(AT_FDCWD, step.c_str(), AT_NO_AUTOMOUNT, STATX_TYPE | STATX_INO | STATX_BTIME, &info) == 0)
                identities_.push_back(FolderHandle::identityOf(info));
            if (step == "/")
                break;
        }
    }

    std::vector<std::string> paths_;
    std::vector<FileIdentity> identities_;
};

bool onSameMount(int parentFd, int childFd)
{
    // A failed look counts as another mount, so openBelow stops there instead of going on without
    // an answer.
    constexpr unsigned wanted = STATX_TYPE | STATX_INO | STATX_MNT_ID;
    struct statx parent {};
    struct statx child {};
    if (::statx(parentFd, "", AT_EMPTY_PATH, wanted, &parent) != 0 || ::statx(childFd, "", AT_EMPTY_PATH, wanted, &child) != 0)
        return false;
    // The mask tells whether the kernel reports this attribute; without it a cleared bit would say
    // nothing.
    if ((child.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (child.stx_attributes & STATX_ATTR_MOUNT_ROOT))
        return false;
    // Finds a bind mount of the same disk, whose device numbers are equal to the parent's.
    if ((parent.stx_mask & STATX_MNT_ID) && (child.stx_mask & STATX_MNT_ID) && parent.stx_mnt_id != child.stx_mnt_id)
        return false;
    return parent.stx_dev_major == child.stx_dev_major && parent.stx_dev_minor == child.stx_dev_minor;
}

// Opens folderPath (applicationFolder or a folder below it) one step at a
// time from the application folder: never through a link, never onto
// another mount (errno EXDEV). Both descriptors are checked, not names, so
// nothing mounted or swapped between a look and an open gets by.
int openBelow(const std::string& applicationFolder, const std::string& folderPath)
{
    // folderPath must be plain and equal to applicationFolder or below it; removeOne checks both
    // before calling. From /opt to /opt/a/b it starts at index 5 and opens "a", then "b". When the
    // two are equal the loop does not run and the application folder itself is returned. The
    // caller owns the descriptor.
    int fd = FolderHandle::openNoLinks(applicationFolder);
    size_t start = applicationFolder == "/" ? 1 : applicationFolder.size() + 1;
    while (fd >= 0 && start < folderPath.size()) {
        size_t end = folderPath.find('/', start);
        if (end == std::string::npos)
            end = folderPath.size();
        const std::string part = folderPath.substr(start, end - start);
        start = end + 1;
        const int next = FolderHandle::openEntry(fd, part.c_str());
        // The error is kept in a variable because the close that follows may change errno, which
        // the caller turns into a reason.
        const int error = next < 0 ? errno : onSameMount(fd, next) ? 0 : EXDEV;
        ::close(fd);
        if (error != 0) {
            if (next >= 0)
                ::close(next);
            errno = error;
            return -1;
        }
        fd = next;
    }
    return fd;
}

RemovalReport refused(LeftReason reason, std::string detail)
{
    // Used where nothing has been touched yet, so the one entry asked for is counted as left.
    RemovalReport report;
    report.reason = reason;
    report.detail = std::move(detail);
    report.left = 1;
    return report;
}

RemovalReport unopened(const std::string& folderPath, int error)
{
    // Opening a link as a folder can fail with either of the first two, depending on how the open
    // was made. EXDEV is what openBelow sets itself on meeting another mount.
    switch (error) {
    case ELOOP:
    case ENOTDIR:
        return refused(LeftReason::Changed, folderPath + ": reached through a link, or not a folder");
    case ENOENT:
        return refused(LeftReason::Changed, folderPath + ": not there any more");
    case EXDEV:
        return refused(LeftReason::MountPoint, folderPath + ": another file system is mounted on the way to it");
    case EACCES:
    case EPERM:
        return refused(LeftReason::NoRight, folderPath + ": " + std::strerror(error));
    default:
        return refused(LeftReason::Failed, folderPath + ": " + std::strerror(error));
    }
}

const std::string* applicationFolderOf(const std::string& folderPath, const AdministratorScope& scope)
{
    // The folder itself counts too, since an application may lie directly in it. The pointer leads
    // into scope and is valid as long as that is.
    for (const std::string& folder : scope.applicationFolders) {
        if (folderPath == folder || isBelow(folderPath, folder))
            return &folder;
    }
    return nullptr;
}

RemovalReport removeOne(const std::vector<RemovalRequest>& requests, size_t index, const std::vector<RemovalReport>& reports,
                        const AdministratorScope& scope, const Protected& kept)
{
    const RemovalRequest& request = requests[index];
    // A negative value means the request waits for nothing. reports holds exactly the requests
    // before index, so the comparison also keeps the lookup within bounds: request 2 may wait for
    // 0 or 1, not for 2.
    if (request.after >= 0) {
        if (size_t(request.after) >= index)
            return refused(LeftReason::Scope, request.name + ": waits for a request that does not come before it");
        if (!reports[size_t(request.after)].gone)
            return refused(LeftReason::Scope, request.name + ": skipped, " + requests[size_t(request.after)].name + " stayed");
    }
    // Without identities the later comparisons could not tell the listed item from another under
    // its name.
    if (!request.folder.known() || !request.entry.known())
        return refused(LeftReason::Scope, request.name + ": the item was listed without its identity");
    if (!isPlainName(request.name))
        return refused(LeftReason::Scope, "not a name in its folder: " + request.name);
    if (!isPlainAbsolute(request.folderPath))
        return refused(LeftReason::Scope, "not a plain absolute path: " + request.folderPath);
    // Built only after name and folder proved plain, because the refusal compares text and
    // "a/../b" would get past it.
    const std::string path = joined(request.folderPath, request.name);
    if (const std::string why = kept.refusal(path, request.entry); !why.empty())
        return refused(LeftReason::Scope, why);

    Descriptor folder;
    if (request.application) {
        const std::string* applications = applicationFolderOf(request.folderPath, scope);
        if (!applications)
            return refused(LeftReason::Scope, path + ": not inside an application folder");
        folder.fd = openBelow(*applications, request.folderPath);
    } else {
        // A leftover's folder must equal a searched folder exactly; unlike an application it may
        // not lie deeper.
        const auto& searched = scope.searchedFolders;
        if (std::find(searched.begin(), searched.end(), request.folderPath) == searched.end())
            return refused(LeftReason::Scope, path + ": not directly inside a searched folder");
        folder.fd = FolderHandle::openNoLinks(request.folderPath);
    }
    if (folder.fd < 0)
        return unopened(request.folderPath, errno);
    // The path may lead to another folder by now. What was opened is compared with what was
    // listed, and the removal goes on from this descriptor, so a later swap of the path does not
    // redirect it.
    FileIdentity found;
    if (!FolderHandle::identify(folder.fd, found) || !(found == request.folder))
        return refused(LeftReason::Changed, request.folderPath + ": not the folder that was listed");
    return TreeRemoval::removeEntry(folder.fd, request.name.c_str(), &request.entry);
}

} // namespace

namespace AdministratorRemoval {

bool scopeForHome(const std::string& home, AdministratorScope& scope, std::string& error)
{
    char* resolved = ::realpath(home.c_str(), nullptr);
    if (!resolved) {
        error = "the home folder " + home + ": " + std::strerror(errno);
        return false;
    }
    // Copied so that the buffer realpath allocated can be freed at once, ahead of the returns
    // below.
    const std::string real = resolved;
    std::free(resolved);
    struct stat info {};
    if (real == "/" || ::stat(real.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "the home folder " + home + " is the root or not a folder";
        return false;
    }
    // Written only after the checks, so a failure leaves the caller's scope as it was.
    scope = {};
    scope.home = real;
    // Built from the resolved home, as openNoLinks refuses a link at any step. If /home leads to
    // /var/home, a request must name /var/home/u/.config to match.
    scope.searchedFolders = {real + "/.config",
                             real + "/.cache",
                             real + "/.local/state",
                             real + "/.var/app",
                             real + "/.local/share",
                             real + "/.local/share/applications",
                             real + "/.config/autostart",
                             downloadFolder(real)};
    scope.applicationFolders = {real + "/Applications", "/opt"};
    scope.homes = {real};
    return true;
}

std::vector<RemovalReport> removeAll(const std::vector<RemovalRequest>& requests, const AdministratorScope& scope)
{
    // Built once before the first removal, so the kept identities are those found before anything
    // changed.
    const Protected kept(scope);
    std::vector<RemovalReport> reports;
    reports.reserve(requests.size());
    // Each call sees the reports of the requests before it, which is how a dependent one learns
    // whether its predecessor is gone.
    for (size_t i = 0; i < requests.size(); ++i)
        reports.push_back(removeOne(requests, i, reports, scope, kept));
    return reports;
}

} // namespace AdministratorRemoval

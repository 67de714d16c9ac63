#include "platform/linux/LinuxRunningApps.h"

#include "platform/Platform.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Match {
    qint32 pid;
    qint32 parent;
    const DesktopEntryIndex::Entry* entry;
};

QString programOf(int procFd, const char* pid)
{
    char target[4096];
    const QByteArray link = QByteArray(pid) + "/exe";
    const ssize_t length = ::readlinkat(procFd, link.constData(), target, sizeof target - 1);
    if (length <= 0)
        return {};
    QByteArray path(target, length);
    // A program replaced on disk since it started (an upgrade) still counts.
    if (path.endsWith(" (deleted)"))
        path.chop(10);
    return QFile::decodeName(path);
}

qint32 parentOf(int procFd, const char* pid)
{
    const QByteArray name = QByteArray(pid) + "/stat";
    const int fd = ::openat(procFd, name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buffer[1024];
    const ssize_t length = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (length <= 0)
        return 0;
    // "pid (comm) state ppid ...": comm may hold spaces and parentheses.
    const QByteArray text(buffer, length);
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    return fields.size() > 1 ? fields[1].toInt() : 0;
}

} // namespace

LinuxRunningApps::LinuxRunningApps(Platform& platform) : procRoot_(platform.procRoot()) {}

QList<LaunchedApplication> LinuxRunningApps::launchedApplications()
{
    std::lock_guard lock(mutex_);
    index_.refreshIfChanged();

    QList<LaunchedApplication> result;
    const int procFd = ::open(QFile::encodeName(procRoot_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0)
        return result;
    DIR* dir = ::fdopendir(::dup(procFd));
    if (!dir) {
        ::close(procFd);
        return result;
    }
    const uid_t user = ::getuid();
    QList<Match> matches;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] < '1' || name[0] > '9')
            continue;
        struct stat info;
        if (::fstatat(procFd, name, &info, 0) != 0 || info.st_uid != user)
            continue;
        const QString program = programOf(procFd, name);
        if (program.isEmpty())
            continue;
        const DesktopEntryIndex::Entry* found = index_.entryForExecutable(program);
        if (!found)
            continue;
        matches.append({qint32(atoi(name)), parentOf(procFd, name), found});
    }
    ::closedir(dir);
    ::close(procFd);

    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) { return a.pid < b.pid; });
    QHash<qint32, QString> entryOfPid;
    for (const Match& match : std::as_const(matches))
        entryOfPid.insert(match.pid, match.entry->id);
    for (const Match& match : std::as_const(matches)) {
        if (entryOfPid.value(match.parent) == match.entry->id)
            continue;
        result.append({match.pid, match.entry->name, match.entry->path, match.entry->icon});
    }
    return result;
}

/*
 * Lists the user's running applications from /proc and ends chosen ones. A listing pass walks the
 * process folders, keeps facts about each pid in known_ between passes, ties processes to desktop
 * entries, groups them into instances and reports one main process for each. Ending takes such
 * listed items, checks that the pid still means the same process, sends SIGTERM, waits for the
 * grace period and then sends SIGKILL. The cache and the entry index are shared between passes and
 * used under mutex_; ending touches neither.
 */
#include "platform/linux/LinuxRunningApps.h"

#include "platform/Platform.h"
#include "base/Logging.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// "PID/leaf" beneath the proc root, built on the stack: the pass names
// files of hundreds of processes.
struct ProcPath {
    // The longest leaf used here is "cmdline": "2147483647/cmdline" takes 18 characters and the
    // final NUL, well within 64. A longer text would be cut, not overflow.
    ProcPath(const char* pid, const char* leaf) { std::snprintf(text, sizeof text, "%s/%s", pid, leaf); }
    char text[64];
};

// A small /proc file read whole (up to limit bytes); empty when unreadable.
QByteArray readProcFile(int procFd, const char* relative, qsizetype limit)
{
    const int fd = ::openat(procFd, relative, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray data;
    char chunk[4096];
    while (data.size() < limit) {
        // The last read is narrowed so that the result never exceeds limit: for a limit of 128 the
        // first read asks for 128 bytes, not 4096. An error ends the loop as the end of the file
        // does, and what was read so far is kept.
        const ssize_t got = ::read(fd, chunk, size_t(std::min<qsizetype>(sizeof chunk, limit - data.size())));
        if (got <= 0)
            break;
        data.append(chunk, got);
    }
    ::close(fd);
    return data;
}

QString programOf(int procFd, const char* pid)
{
    char target[4096];
    // readlinkat adds no final NUL, so the returned length marks the end. An empty result, as for
    // a kernel thread, later keeps the process out of the list.
    const ssize_t length = ::readlinkat(procFd, ProcPath(pid, "exe").text, target, sizeof target - 1);
    if (length <= 0)
        return {};
    QByteArray path(target, length);
    // A program replaced on disk since it started (an upgrade) still counts.
    if (path.endsWith(" (deleted)"))
        path.chop(10);
    return QFile::decodeName(path);
}

std::optional<LinuxRunningApps::ProcessStat> statOf(int procFd, const char* pid)
{
    // The kernel writes the whole line in one read.
    char text[1024];
    const int fd = ::openat(procFd, ProcPath(pid, "stat").text, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const ssize_t length = ::read(fd, text, sizeof text);
    ::close(fd);
    if (length <= 0)
        return std::nullopt;
    return LinuxRunningApps::parseStat(QByteArrayView(text, qsizetype(length)));
}

// Seconds since boot, in the clock ticks start times are counted in; none
// when the proc root has no uptime.
std::optional<quint64> ticksSinceBoot(int procFd, long ticksPerSecond)
{
    const QByteArray text = readProcFile(procFd, "uptime", 128);
    bool ok = false;
    // The file holds two numbers, and the first is the time since boot. With 100 ticks a second,
    // "12.50 40.10" gives 1250.
    const double seconds = text.left(text.indexOf(' ')).toDouble(&ok);
    // Written as !(seconds >= 0) so that NaN is refused as well; the upper bound keeps the
    // conversion to an integer in range.
    if (!ok || !(seconds >= 0) || seconds > 1e12)
        return std::nullopt;
    return quint64(seconds * double(ticksPerSecond));
}

QString commandLineOf(int procFd, const char* pid)
{
    // A command line beyond 4096 bytes is cut there.
    return LinuxRunningApps::commandLine(readProcFile(procFd, ProcPath(pid, "cmdline").text, 4096));
}

QString scopeOf(int procFd, const char* pid)
{
    return LinuxRunningApps::scopeOfCgroup(readProcFile(procFd, ProcPath(pid, "cgroup").text, 4096));
}

// systemd writes characters a unit name may not hold as \xNN.
QString unescapeUnitName(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // "foo\x2dbar" becomes "foo-bar". The bounds test wants both digits present, and an escape
        // that is not hexadecimal is kept as it stands. Working on bytes lets several escapes form
        // one UTF-8 character.
        if (bytes[i] == '\\' && i + 3 < bytes.size() && bytes[i + 1] == 'x') {
            bool ok = false;
            const int value = bytes.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out += char(value);
                i += 3;
                continue;
            }
        }
        out += bytes[i];
    }
    return QString::fromUtf8(out);
}

// What one pass knows of a process that has a desktop entry. The entry pointer belongs to index_,
// so a Process must not outlive the pass that holds the lock.
struct Process {
    qint32 pid = 0;
    LinuxRunningApps::ProcessStat stat;
    QString program;
    const DesktopEntryIndex::Entry* entry = nullptr;
    // Processes with the same key are one instance of the application.
    QString instance;
    // The pid the launcher reported for the instance, when it did.
    qint32 launchedPid = 0;
};

// A pid alone proves nothing, as the kernel reuses it; pid and start time together do. A start
// time of 0 or an empty executable in the listed item means that this part is not compared. A
// zombie counts as gone, for it has already ended and just waits for its parent.
bool sameProcess(int procFd, const LaunchedApplication& listed)
{
    const QByteArray pid = QByteArray::number(listed.pid);
    const std::optional<LinuxRunningApps::ProcessStat> stat = statOf(procFd, pid.constData());
    if (!stat || stat->state == 'Z')
        return false;
    if (listed.startTime != 0 && stat->startTime != listed.startTime)
        return false;
    return listed.executable.isEmpty() || programOf(procFd, pid.constData()) == listed.executable;
}

// Gives -1 with errno set when there is no handle, be it an older kernel or a process already
// gone; callers then work by pid.
int openProcessHandle(qint32 pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid);
    errno = ENOSYS;
    return -1;
#endif
}

// Returns 0 on success and -1 with errno set on both ways, so the caller need not know which was
// taken.
int sendSignal(int pidfd, qint32 pid, int signal)
{
#ifdef SYS_pidfd_send_signal
    if (pidfd >= 0)
        return int(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
#endif
    return ::kill(pid, signal);
}

// One process being ended: held by a pidfd where the kernel has them, so a
// reused pid can never receive the signal meant for it.
struct Ending {
    LaunchedApplication listed;
    // Stays -1 without a handle. Copies of an Ending share the one descriptor and none closes it
    // by itself; endApplications() does that once for each.
    int pidfd = -1;
};

bool hasEnded(int procFd, const Ending& ending)
{
    if (ending.pidfd >= 0) {
        // A pidfd becomes readable when its process ends. The timeout of 0 makes this a look, not
        // a wait.
        pollfd watch{ending.pidfd, POLLIN, 0};
        return ::poll(&watch, 1, 0) > 0;
    }
    return !sameProcess(procFd, ending.listed);
}

} // namespace

std::optional<LinuxRunningApps::ProcessStat> LinuxRunningApps::parseStat(QByteArrayView text)
{
    const std::string_view line(text.data(), size_t(text.size()));
    // "pid (comm) state ppid ... starttime(22) ...": comm may hold spaces and
    // parentheses, so the fields are counted from the last ')'.
    const size_t open = line.find('(');
    // For "42 (a) b) S 1 ..." the first '(' and the last ')' give the name "a) b", and the state
    // starts two characters after the last ')'.
    const size_t close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open || close + 2 >= line.size())
        return std::nullopt;
    // These are fields 3 to 22 of the line, so field n is at index n - 3: state at 0, parent at 1,
    // start time at 19.
    std::array<std::string_view, 20> fields;
    size_t at = close + 2;
    for (std::string_view& field : fields) {
        // Where no separator follows, the field runs to the end of the line. An empty field or too
        // few of them refuses the whole line, as later indexes would be off.
        const size_t end = std::min(line.find_first_of(" \n", at), line.size());
        if (at >= line.size() || end == at)
            return std::nullopt;
        field = line.substr(at, end - at);
        at = end + 1;
    }
    ProcessStat stat;
    stat.state = fields[0][0];
    // An unreadable parent becomes 0, which matches no listed process because pid 0 is skipped.
    stat.parent = parseProcessId(QByteArrayView(fields[1].data(), qsizetype(fields[1].size()))).value_or(0);
    stat.name = QByteArray(line.data() + open + 1, qsizetype(close - open - 1));
    const auto [end, error] = std::from_chars(fields[19].data(), fields[19].data() + fields[19].size(), stat.startTime);
    // The number must fill its field; digits followed by something else are refused.
    if (error != std::errc() || end != fields[19].data() + fields[19].size())
        return std::nullopt;
    return stat;
}

QString LinuxRunningApps::scopeOfCgroup(const QByteArray& text)
{
    for (const QByteArray& line : text.split('\n')) {
        // "0::" starts the line of the unified cgroup hierarchy; lines of the older hierarchies
        // are passed over.
        if (!line.startsWith("0::"))
            continue;
        const QList<QByteArray> parts = line.mid(3).split('/');
        // Searched from the innermost folder outwards, as a process may sit in a subfolder of its
        // scope: "0::/user.slice/app-gnome-foo-12.scope/sub" gives "app-gnome-foo-12.scope".
        for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
            if (it->endsWith(".scope"))
                return QString::fromUtf8(*it);
        }
    }
    return {};
}

QByteArray LinuxRunningApps::environmentValue(const QByteArray& environment, const QByteArray& name)
{
    // The '=' belongs to the prefix, so that GIO_LAUNCHED_DESKTOP_FILE does not match the entry of
    // GIO_LAUNCHED_DESKTOP_FILE_PID.
    const QByteArray prefix = name + '=';
    for (const QByteArray& entry : environment.split('\0')) {
        if (entry.startsWith(prefix))
            return entry.mid(prefix.size());
    }
    return {};
}

QString LinuxRunningApps::commandLine(QByteArray text)
{
    // Arguments end with NUL, so the last ones go before the rest turn into spaces. "vi\0a b\0"
    // becomes "vi a b": the borders between arguments are lost, and the text cannot be split back.
    while (text.endsWith('\0'))
        text.chop(1);
    text.replace('\0', ' ');
    return QString::fromUtf8(text);
}

LinuxRunningApps::LinuxRunningApps(Platform& platform, int gracePeriodMs) : procRoot_(platform.procRoot()), gracePeriodMs_(gracePeriodMs) {}

QString LinuxRunningApps::desktopIdOfScope(const QString& scope)
{
    // The greedy group leaves just the last number out: "app-gnome-foo-2-1234.scope" gives
    // "foo-2.desktop".
    static const QRegularExpression gnome(QStringLiteral("^app-gnome-(.+)-\\d+\\.scope$"));
    static const QRegularExpression flatpak(QStringLiteral("^app-flatpak-(.+)-\\d+\\.scope$"));
    static const QRegularExpression snap(
        QStringLiteral("^snap\\.([^.]+)\\.(.+)-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.scope$"));
    for (const QRegularExpression* pattern : {&gnome, &flatpak}) {
        const QRegularExpressionMatch match = pattern->match(scope);
        if (match.hasMatch())
            return unescapeUnitName(match.captured(1)) + QStringLiteral(".desktop");
    }
    const QRegularExpressionMatch match = snap.match(scope);
    // A snap's entry is named after snap and application, so "snap.foo.bar-UUID.scope" gives
    // "foo_bar.desktop". Unescaping comes after matching, so that decoded characters cannot shift
    // the pattern.
    if (match.hasMatch())
        return unescapeUnitName(match.captured(1)) + QLatin1Char('_') + unescapeUnitName(match.captured(2)) + QStringLiteral(".desktop");
    return {};
}

// Brings facts up to date for one pid. False means the process went away or could not be read, and
// the caller then drops its entry from the cache.
bool LinuxRunningApps::readProcess(int procFd, const char* pid, quint64 inode, const Clock& clock, KnownProcess& facts)
{
    struct stat info;
    if (::fstatat(procFd, pid, &info, 0) != 0)
        return false;
    // Processes of other users are remembered with no program, which keeps them out of the list
    // yet spares reading them anew on each pass.
    if (info.st_uid != clock.user) {
        facts = KnownProcess{};
        facts.inode = inode;
        facts.readAt = clock.now.value_or(0);
        return true;
    }
    const std::optional<ProcessStat> stat = statOf(procFd, pid);
    if (!stat)
        return false;
    // A process's program and scope are read again unless it is the same
    // process (start time), running the same program (its name) and
    // settled: a launcher moves a new process into its scope only just
    // after starting it.
    const bool sameRun = facts.listable && facts.stat.startTime == stat->startTime && facts.stat.name == stat->name;
    if (!sameRun || !clock.settled(stat->startTime)) {
        const QString program = programOf(procFd, pid);
        // The environment is the one exec gave, so a young process keeps
        // what was read of it while it runs the same program.
        std::optional<Launch> launch = sameRun && program == facts.program ? facts.launch : std::nullopt;
        // The reset also drops the cached command line and the resolved entry, which belonged to
        // the earlier program or scope.
        facts = KnownProcess{};
        facts.program = program;
        facts.launch = std::move(launch);
        if (!facts.program.isEmpty())
            facts.scope = scopeOf(procFd, pid);
    }
    facts.inode = inode;
    facts.readAt = clock.now.value_or(0);
    // A zombie stays known but is not listed.
    facts.listable = stat->state != 'Z';
    facts.stat = *stat;
    return true;
}

// Finds the desktop entry by the scope, then by the launcher's environment variables, and last by
// the program. The first two also tell instances apart; the program alone does not, so instance
// stays empty there and launchedApplications() groups by parent.
void LinuxRunningApps::resolve(int procFd, const char* pid, KnownProcess& facts)
{
    // The entry pointer is good for this generation of the index; when the index changes, the
    // caller sees the difference and resolves again.
    facts.resolvedFor = index_.generation();
    facts.entry = nullptr;
    facts.instance.clear();
    facts.launchedPid = 0;
    if (const DesktopEntryIndex::Entry* entry = index_.entryForId(desktopIdOfScope(facts.scope))) {
        facts.entry = entry;
        facts.instance = QStringLiteral("scope:") + facts.scope;
        static const QRegularExpression launched(QStringLiteral("-(\\d+)\\.scope$"));
        // The number at the end of such a scope is the launched pid: "app-gnome-foo-1234.scope"
        // gives 1234. For other scopes launchedPid stays 0.
        if (facts.scope.startsWith(QLatin1String("app-gnome-")))
            facts.launchedPid = parseProcessId(launched.match(facts.scope).captured(1).toLatin1()).value_or(0);
        return;
    }
    // Read once and kept even when neither variable is set, so that a process without them does
    // not have up to 256 KiB read again on later passes.
    if (!facts.launch) {
        const QByteArray environment = readProcFile(procFd, ProcPath(pid, "environ").text, 256 * 1024);
        facts.launch = Launch{QFile::decodeName(environmentValue(environment, "GIO_LAUNCHED_DESKTOP_FILE")),
                              parseProcessId(environmentValue(environment, "GIO_LAUNCHED_DESKTOP_FILE_PID")).value_or(0)};
    }
    if (const DesktopEntryIndex::Entry* entry = index_.entryForFile(facts.launch->desktopFile)) {
        facts.entry = entry;
        facts.launchedPid = facts.launch->pid;
        // Child processes inherit both variables and so get the same key, such as
        // "gio:foo.desktop:1234", while a second launch has another pid and its own key.
        facts.instance = QStringLiteral("gio:") + entry->id + QLatin1Char(':') + QString::number(facts.launchedPid);
        return;
    }
    facts.entry = index_.entryForExecutable(facts.program);
}

QList<LaunchedApplication> LinuxRunningApps::launchedApplications()
{
    // Held for the whole pass, since the list built below points into index_ and the facts live in
    // known_.
    std::lock_guard lock(mutex_);
    index_.refreshIfChanged();

    QList<LaunchedApplication> result;
    const int procFd = ::open(QFile::encodeName(procRoot_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0)
        return result;
    // closedir() closes the descriptor it was given, so it gets a duplicate; procFd is still
    // needed for the command lines afterwards.
    DIR* dir = ::fdopendir(::dup(procFd));
    if (!dir) {
        ::close(procFd);
        return result;
    }
    static const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    const Clock clock{ticksSinceBoot(procFd, ticksPerSecond), quint64(kSettledSeconds * ticksPerSecond), ::getuid()};
    const std::optional<quint64> now = clock.now;
    const quint64 rereadTicks = quint64(kRereadSeconds * ticksPerSecond);
    const quint64 pass = ++passes_;
    // Spreads rereading over passes: the more processes are known, the more rounds, from 1 up to
    // kRereadRounds.
    const quint64 rounds = quint64(std::clamp<qsizetype>(known_.size() / kRereadsPerPass, 1, kRereadRounds));
    QList<Process> processes;
    while (const dirent* found = ::readdir(dir)) {
        const std::optional<qint32> pid = parseProcessId(found->d_name);
        if (!pid || *pid == 0)
            continue;
        auto known = known_.find(*pid);
        // Cached facts are used if the inode is the same (a new one means the pid was reused),
        // they are not too old, it is not this pid's turn, and the process has settled or is not
        // listable. The turn comes when pid + pass divides by rounds: with 4 rounds, pid 101 is
        // read in passes 3, 7 and so on; with 1 round, on each pass. Without an uptime nothing
        // counts as current.
        const bool current = known != known_.end() && known->inode == quint64(found->d_ino) && now && *now - known->readAt < rereadTicks
            && (quint64(*pid) + pass) % rounds != 0 && (!known->listable || clock.settled(known->stat.startTime));
        if (!current) {
            if (known == known_.end())
                known = known_.insert(*pid, KnownProcess{});
            if (!readProcess(procFd, found->d_name, quint64(found->d_ino), clock, *known)) {
                // The process ended after readdir() named it; an entry left behind would hold
                // half-filled facts.
                known_.erase(known);
                continue;
            }
        }
        KnownProcess& facts = *known;
        // Set for unlisted processes too, because the cleanup at the end drops what lacks this
        // pass number.
        facts.listedInPass = pass;
        if (!facts.listable || facts.program.isEmpty())
            continue;
        if (facts.resolvedFor != index_.generation())
            resolve(procFd, found->d_name, facts);
        if (facts.entry)
            processes.append({*pid, facts.stat, facts.program, facts.entry, facts.instance, facts.launchedPid});
    }
    ::closedir(dir);

    // The order by pid matters below: the first member found without a parent in its group is then
    // the one with the lowest pid.
    std::sort(processes.begin(), processes.end(), [](const Process& a, const Process& b) { return a.pid < b.pid; });
    // Holds pointers into processes, so that list must not change from here on.
    QHash<qint32, const Process*> byPid;
    for (const Process& process : std::as_const(processes))
        byPid.insert(process.pid, &process);
    // Processes found by their program form an instance with their parent
    // when it runs the same entry (a browser's content processes).
    const auto instanceOf = [&byPid](const Process& process) {
        if (!process.instance.isEmpty())
            return process.instance;
        const Process* top = &process;
        // If 300 was started by 200 and 200 by 100, all of one entry, each climbs to 100 and gets
        // "program:100". A parent with an instance of its own ends the climb. The limit of 64
        // guards against a circle, possible when the parents were read at different moments.
        for (int depth = 0; depth < 64; ++depth) {
            const Process* parent = byPid.value(top->stat.parent);
            if (!parent || parent->entry != process.entry || !parent->instance.isEmpty())
                break;
            top = parent;
        }
        return QStringLiteral("program:%1").arg(top->pid);
    };
    QHash<QString, QList<const Process*>> instances;
    QStringList order;
    for (const Process& process : std::as_const(processes)) {
        const QString key = instanceOf(process);
        if (!instances.contains(key))
            order << key;
        instances[key].append(&process);
    }
    for (const QString& key : std::as_const(order)) {
        // value() returns a copy, which this reference keeps alive until the end of the loop body.
        const QList<const Process*>& members = instances.value(key);
        // The launched process when it still runs, else the oldest ancestor
        // among the members (the lowest pid when there are several).
        const Process* main = nullptr;
        for (const Process* member : members) {
            if (member->launchedPid != 0 && member->pid == member->launchedPid)
                main = member;
        }
        if (!main) {
            for (const Process* member : members) {
                const bool parentIsMember = std::any_of(members.cbegin(), members.cend(),
                                                        [member](const Process* other) { return other->pid == member->stat.parent; });
                if (!parentIsMember) {
                    main = member;
                    break;
                }
            }
        }
        // Reached when each member has its parent among the members, so no top was found.
        if (!main)
            main = members.first();
        // Read again with the rest of the process's facts.
        KnownProcess& facts = known_[main->pid];
        // Read just for main processes, the ones whose command line is shown, and kept until the
        // facts are reset.
        if (!facts.commandLine)
            facts.commandLine = commandLineOf(procFd, QByteArray::number(main->pid).constData());
        result.append({main->pid, main->entry->name, main->entry->path, main->entry->icon, main->stat.startTime, main->program,
                       *facts.commandLine});
    }
    ::close(procFd);
    // Forgets processes not met in this pass. Otherwise known_ would grow with each process that
    // ends.
    known_.removeIf([pass](const auto& known) { return known.value().listedInPass != pass; });
    std::sort(result.begin(), result.end(), [](const LaunchedApplication& a, const LaunchedApplication& b) { return a.pid < b.pid; });
    return result;
}

// Blocks the calling thread for up to about the grace period. Items that are not signalled are
// gathered in skipped with the reason, and the others go on.
Result LinuxRunningApps::endApplications(const QList<LaunchedApplication>& applications)
{
    const int procFd = ::open(QFile::encodeName(procRoot_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0)
        return Result::failure(QStringLiteral("Cannot read %1").arg(procRoot_));
    NotEnded skipped;
    QList<Ending> endings;
    for (const LaunchedApplication& listed : applications) {
        if (!isSignallable(listed.pid)) {
            skipped.add(listed, NotEnded::Why::NotSignallable);
            continue;
        }
        Ending ending{listed, openProcessHandle(listed.pid)};
        // Checked after taking the handle: from then on the pid cannot pass
        // to another process unnoticed.
        if (!sameProcess(procFd, listed)) {
            // The handle may belong to a stranger that took over the pid, so it is closed unused.
            if (ending.pidfd >= 0)
                ::close(ending.pidfd);
            skipped.add(listed, NotEnded::Why::NoLongerListed);
            continue;
        }
        if (sendSignal(ending.pidfd, listed.pid, SIGTERM) != 0) {
            // Saved first, because close() may overwrite errno.
            const int error = errno;
            if (ending.pidfd >= 0)
                ::close(ending.pidfd);
            // Gone between the check and the signal: ended all the same.
            if (error != ESRCH)
                skipped.add(listed, NotEnded::Why::Refused, error);
            continue;
        }
        endings.append(ending);
    }

    // Time to save and quit, then force whatever still runs.
    const QDeadlineTimer deadline(gracePeriodMs_);
    while (!deadline.hasExpired()) {
        // remove_if calls the test once for each element, so closing the handle in it happens
        // exactly once, as the item leaves the list.
        endings.erase(std::remove_if(endings.begin(), endings.end(),
                                     [procFd](const Ending& ending) {
                                         if (!hasEnded(procFd, ending))
                                             return false;
                                         if (ending.pidfd >= 0)
                                             ::close(ending.pidfd);
                                         return true;
                                     }),
                      endings.end());
        // All have ended, so the rest of the period is not waited out.
        if (endings.isEmpty())
            break;
        QThread::msleep(50);
    }
    for (const Ending& ending : std::as_const(endings)) {
        // A handle cannot point to another process, so it needs no new check. With a bare pid the
        // identity is compared once more, as the number may have been reused during the wait.
        if (ending.pidfd >= 0 || sameProcess(procFd, ending.listed)) {
            qCInfo(lcPlatform).noquote() << "Still running after" << gracePeriodMs_ << "ms, forcing:" << ending.listed.pid << ending.listed.name;
            sendSignal(ending.pidfd, ending.listed.pid, SIGKILL);
        }
        if (ending.pidfd >= 0)
            ::close(ending.pidfd);
    }
    ::close(procFd);
    // An application that had to be forced is not among the skipped ones.
    return skipped.result();
}

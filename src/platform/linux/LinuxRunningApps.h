#pragma once

#include "platform/RunningApps.h"
#include "platform/linux/DesktopEntryIndex.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <mutex>
#include <optional>

#include <sys/types.h>

class Platform;

// The current user's applications among the processes of the proc root. A
// process belongs to the installed desktop entry that its systemd scope
// names (app-gnome-<id>-<pid>.scope, app-flatpak-<id>-<n>.scope,
// snap.<name>.<app>-<uuid>.scope), else the one GIO_LAUNCHED_DESKTOP_FILE in
// its environment names (so wrapper scripts and interpreters count), else
// the one whose program it runs. One row per application instance: the
// processes of one scope, of one GIO launch, or a process with its children
// running the same entry; the row carries the instance's main process.
// Name and icon come from the entry.
//
// Ending an application asks it to quit (SIGTERM) and forces it (SIGKILL)
// only when it is still running gracePeriodMs later; the process is held by a
// pidfd and checked against the listed start time and program first.
class LinuxRunningApps : public RunningApps {
public:
    explicit LinuxRunningApps(Platform& platform, int gracePeriodMs = kGracePeriodMs);

    bool isAvailable() const override { return true; }
    QList<LaunchedApplication> launchedApplications() override;
    Result endApplications(const QList<LaunchedApplication>& applications) override;

    // The desktop-file ID a systemd scope name stands for; null for other units.
    static QString desktopIdOfScope(const QString& scope);

    // The readers of a process's /proc files, on their contents.
    struct ProcessStat {
        qint32 parent = 0;
        char state = 0;
        quint64 startTime = 0;
        // The command name: exec sets it to the new program's, so it tells a
        // process that ran another program since the last pass.
        QByteArray name;
    };
    // /proc/PID/stat; none when it does not read as one.
    static std::optional<ProcessStat> parseStat(QByteArrayView stat);
    // The innermost .scope of the unified line of /proc/PID/cgroup; null when there is none.
    static QString scopeOfCgroup(const QByteArray& cgroup);
    // One variable of /proc/PID/environ; null when it is not set.
    static QByteArray environmentValue(const QByteArray& environ, const QByteArray& name);
    // /proc/PID/cmdline with its words joined by spaces.
    static QString commandLine(QByteArray cmdline);

    static constexpr int kGracePeriodMs = 3000;
    // Reading every process's stat on every pass costs more than the pass
    // may take. Between reads a settled process is known by its /proc
    // inode, which a new process behind the pid changes and exec does not,
    // so each one's stat is read again within kRereadRounds passes (fewer
    // when there are few processes: kRereadsPerPass a pass suffice) and
    // kRereadSeconds.
    static constexpr int kRereadRounds = 16;
    static constexpr int kRereadsPerPass = 32;
    static constexpr int kRereadSeconds = 20;

private:
    // What a process's identity gives, kept from one pass to the next.
    struct Launch {
        QString desktopFile;
        qint32 pid = 0;
    };
    struct KnownProcess {
        // /proc/PID's inode number, as the listing gives it: the kernel makes
        // a new inode for a new process behind the same pid.
        quint64 inode = 0;
        quint64 listedInPass = 0;
        // Ticks since boot when its stat was last read.
        quint64 readAt = 0;
        // The user's own live process; the rest are remembered only so the
        // listing can pass over them.
        bool listable = false;
        ProcessStat stat;
        QString program;
        QString scope;
        // Its environment's launch entries, read once they are needed.
        std::optional<Launch> launch;
        std::optional<QString> commandLine;
        // The entry it runs, found against the index's build resolvedFor (0: not yet).
        quint64 resolvedFor = 0;
        const DesktopEntryIndex::Entry* entry = nullptr;
        QString instance;
        qint32 launchedPid = 0;
    };
    static constexpr int kSettledSeconds = 2;

    struct Clock {
        // Ticks since boot; without them nothing counts as settled.
        std::optional<quint64> now;
        quint64 settledTicks = 0;
        uid_t user = 0;
        bool settled(quint64 startTime) const { return now && *now >= startTime && *now - startTime >= settledTicks; }
    };
    // Reads what the pass needs of one process into facts; false when it
    // is gone.
    bool readProcess(int procFd, const char* pid, quint64 inode, const Clock& clock, KnownProcess& facts);
    void resolve(int procFd, const char* pid, KnownProcess& facts);

    QString procRoot_;
    int gracePeriodMs_;
    std::mutex mutex_;
    DesktopEntryIndex index_;
    QHash<qint32, KnownProcess> known_;
    quint64 passes_ = 0;
};

#pragma once

#include "platform/RunningApps.h"
#include "platform/linux/DesktopEntryIndex.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <mutex>
#include <optional>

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

private:
    // What a process's identity gives, kept from one pass to the next.
    struct Launch {
        QString desktopFile;
        qint32 pid = 0;
    };
    struct KnownProcess {
        quint64 startTime = 0;
        QByteArray name;
        QString program;
        QString scope;
        // Its environment's launch entries, read once they are needed.
        std::optional<Launch> launch;
    };
    static constexpr int kSettledSeconds = 2;

    QString procRoot_;
    int gracePeriodMs_;
    std::mutex mutex_;
    DesktopEntryIndex index_;
    QHash<qint32, KnownProcess> known_;
};

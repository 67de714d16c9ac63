#pragma once

#include "base/Result.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One running application as the workspace reports it. Every member has an
// initializer, so a designated initializer may name only some.
struct LaunchedApplication {
    qint32 pid = 0;
    QString name{};
    // The application's own file: its desktop entry on Linux, its bundle on a Mac.
    QString path{};
    // An icon theme name or an absolute image file; empty when there is none.
    QString icon{};
    // With the pid, these name the one process that was listed, so a pid
    // reused by another program is not taken for it: when it started (clock
    // ticks since boot; 0 when unknown), the program it runs and its
    // command line (empty when unknown).
    quint64 startTime = 0;
    QString executable{};
    QString commandLine{};

    bool operator==(const LaunchedApplication&) const = default;
};

// A process id in plain decimal and nothing else (no sign, no spaces, no
// overflow); absent otherwise.
std::optional<qint32> parseProcessId(QByteArrayView text);
// Only one real process may be signalled: 0 and -1 reach whole groups or
// every process of the user, 1 is init.
inline bool isSignallable(qint32 pid)
{
    return pid > 1;
}

// What endApplications could not end, and why: one English line for the
// log and the command line, and the sentence the window shows.
class NotEnded {
public:
    enum class Why {
        // The pid runs another process now, or none.
        NoLongerListed,
        // 0, -1 and 1 reach groups, everyone or init.
        NotSignallable,
        // The system refused the signal (systemError is errno).
        Refused,
    };

    void add(const LaunchedApplication& application, Why why, int systemError = 0);
    // Success when nothing was added.
    Result result() const;

private:
    QStringList lines_;
    QStringList notes_;
};

// The user's running (graphical) applications.
class RunningApps {
public:
    virtual ~RunningApps() = default;

    // False where this build cannot list applications.
    virtual bool isAvailable() const = 0;
    // In the order the system reports them. Safe to call from any thread.
    virtual QList<LaunchedApplication> launchedApplications() = 0;
    // Ends the listed applications. One whose pid no longer runs the listed
    // process, or may not be signalled, is skipped and the result says so
    // (NotEnded). May wait for the applications to end: run it on a worker.
    virtual Result endApplications(const QList<LaunchedApplication>& applications) = 0;
};

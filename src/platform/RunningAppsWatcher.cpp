/*
 * Turns repeated listings of the running applications into launch and termination signals. The
 * timer calls scan(), which lists on a worker and posts the list back to scanned() on the main
 * thread. There it is compared with the previous list and then takes its place. The flags and the
 * reference list are touched only on the main thread, so they need no lock.
 */
#include "platform/RunningAppsWatcher.h"

#include "platform/Platform.h"
#include "base/Dispatch.h"

#include <QPointer>
#include <QSet>

namespace {

QString identity(const LaunchedApplication& application)
{
    // The line breaks keep the numbers apart: pid 12 with start 3 must not read like pid 1 with
    // start 23.
    return QString::number(application.pid) + QLatin1Char('\n') + QString::number(application.startTime) + QLatin1Char('\n') + application.path;
}

} // namespace

RunningAppsWatcher::RunningAppsWatcher(QObject* parent) : QObject(parent)
{
    connect(&timer_, &QTimer::timeout, this, &RunningAppsWatcher::scan);
}

RunningAppsWatcher::~RunningAppsWatcher() = default;

void RunningAppsWatcher::start(int intervalMs)
{
    if (!Platform::current().runningApps().isAvailable())
        return;
    haveReference_ = false;
    // The timer must run before a result comes in, because scanned() drops lists that arrive while
    // it is inactive.
    timer_.start(intervalMs);
    scan();
}

void RunningAppsWatcher::stop()
{
    timer_.stop();
    haveReference_ = false;
}

// Appends to the two output lists without clearing them. With A, B before and B, C after, C is
// launched and A terminated; B is in both and goes unreported.
void RunningAppsWatcher::compare(const QList<LaunchedApplication>& before, const QList<LaunchedApplication>& after,
                                 QList<LaunchedApplication>& launched, QList<LaunchedApplication>& terminated)
{
    QSet<QString> old;
    for (const LaunchedApplication& application : before)
        old.insert(identity(application));
    QSet<QString> now;
    for (const LaunchedApplication& application : after) {
        now.insert(identity(application));
        if (!old.contains(identity(application)))
            launched.append(application);
    }
    for (const LaunchedApplication& application : before) {
        if (!now.contains(identity(application)))
            terminated.append(application);
    }
}

void RunningAppsWatcher::scan()
{
    // A slow scan is not stacked up behind another.
    if (scanning_)
        return;
    scanning_ = true;
    QPointer<RunningAppsWatcher> self(this);
    Dispatch::global([self] {
        QList<LaunchedApplication> applications = Platform::current().runningApps().launchedApplications();
        // Posted to the application, not to self: self may be gone by now,
        // and it is only looked at on the main thread.
        Dispatch::main([self, applications = std::move(applications)] {
            if (self)
                self->scanned(applications);
        });
    });
}

void RunningAppsWatcher::scanned(const QList<LaunchedApplication>& applications)
{
    // Cleared ahead of the timer check: a result dropped after stop() would otherwise leave the
    // flag set and block every later scan.
    scanning_ = false;
    if (!timer_.isActive())
        return;
    if (!haveReference_) {
        haveReference_ = true;
        reference_ = applications;
        return;
    }
    QList<LaunchedApplication> launched;
    QList<LaunchedApplication> terminated;
    compare(reference_, applications, launched, terminated);
    reference_ = applications;
    // Terminations go out first, so an application restarted between two scans is reported as
    // ended, then as launched.
    for (const LaunchedApplication& application : std::as_const(terminated))
        emit applicationTerminated(application);
    for (const LaunchedApplication& application : std::as_const(launched))
        emit applicationLaunched(application);
}

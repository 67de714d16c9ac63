/*
 * Matches the instances the platform reports as running against application records and stores the
 * matches on each record.
 */
#include "uninstaller/RunningApplications.h"

#include "platform/Platform.h"
#include "platform/RunningApps.h"

bool runsApplication(const LaunchedApplication& running, const AMAppItem& application)
{
    if (!application.launchPath.isEmpty() && running.path == application.launchPath)
        return true;
    const QString& home = application.path;
    if (home.isEmpty() || running.executable.isEmpty())
        return false;
    // The added slash keeps sibling folders apart: for /opt/foo, /opt/foo/bin/x matches and
    // /opt/foobar/x does not.
    return running.executable == home || running.executable.startsWith(home + QLatin1Char('/'));
}

void markRunningApplications(const QList<AppItemRef>& items)
{
    RunningApps& apps = Platform::current().runningApps();
    if (!apps.isAvailable())
        return;
    const QList<LaunchedApplication> running = apps.launchedApplications();
    for (const AppItemRef& item : items) {
        if (!item->isApplication)
            continue;
        // Cleared first, so instances that ended since an earlier call drop out.
        item->running.clear();
        for (const LaunchedApplication& instance : running) {
            if (runsApplication(instance, *item))
                item->running << instance;
        }
    }
}

/*
 * Sends each listed process its own kill -9, skips pids that isSignallable rejects, and names all
 * the skipped ones in a single failure.
 */
#include "platform/macos/MacRunningApps.h"

#include "platform/Platform.h"
#include "shell/runner/Runner.h"

Result MacRunningApps::endApplications(const QList<LaunchedApplication>& applications)
{
    QStringList refused;
    for (const LaunchedApplication& application : applications) {
        if (!isSignallable(application.pid)) {
            refused << QString::number(application.pid);
            continue;
        }
        // The launch's own result is not looked at; only refused pids make the call fail.
        LaunchCommand(platform_.toolPath(QStringLiteral("/bin/kill")), {QStringLiteral("-9"), QString::asprintf("%d", application.pid)});
    }
    if (!refused.isEmpty())
        return Result::failure(QStringLiteral("Not a process that may be signalled: %1").arg(refused.join(QStringLiteral(", "))));
    return {};
}

#include "platform/macos/MacRunningApps.h"

#include "platform/Platform.h"
#include "base/runner/Runner.h"

Result MacRunningApps::endApplications(const QList<LaunchedApplication>& applications)
{
    NotEnded refused;
    for (const LaunchedApplication& application : applications) {
        if (!isSignallable(application.pid)) {
            refused.add(application, NotEnded::Why::NotSignallable);
            continue;
        }
        LaunchCommand(platform_.toolPath(QStringLiteral("/bin/kill")), {QStringLiteral("-9"), QString::asprintf("%d", application.pid)});
    }
    return refused.result();
}

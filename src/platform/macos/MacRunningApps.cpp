#include "platform/macos/MacRunningApps.h"

#include "platform/Platform.h"

QString MacRunningApps::killToolPath() const
{
    return platform_.toolPath(QStringLiteral("/bin/kill"));
}

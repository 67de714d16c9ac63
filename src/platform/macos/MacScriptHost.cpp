#include "platform/macos/MacScriptHost.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "base/Logging.h"
#include "base/runner/Runner.h"

Result MacScriptHost::runScriptSource(const QString& source)
{
    return RunCommand(platform_.toolPath(QStringLiteral("/usr/bin/osascript")), {QStringLiteral("-e"), source})
        .outcome(QStringLiteral("osascript"))
        .warnIfFailed(lcRunner(), "script");
}

Result MacScriptHost::runBundleScript(const QString& name)
{
    const QString path = platform_.bundle().pathForResource(name, QStringLiteral("scpt"));
    // A missing resource is reported here, before osascript is started with a useless path.
    if (path.isNull())
        return Result::failure(QStringLiteral("no bundle script %1").arg(name)).warnIfFailed(lcRunner(), "script");
    return RunCommand(platform_.toolPath(QStringLiteral("/usr/bin/osascript")), {path}).outcome(name).warnIfFailed(lcRunner(), "script");
}

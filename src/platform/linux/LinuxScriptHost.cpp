#include "platform/linux/LinuxScriptHost.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "base/Logging.h"
#include "base/runner/Runner.h"

Result LinuxScriptHost::runScriptSource(const QString&)
{
    return Result::failure(QStringLiteral("no script host")).warnIfFailed(lcRunner(), "script");
}

Result LinuxScriptHost::runBundleScript(const QString& name)
{
    const QString path = Platform::current().bundle().pathForResource(name, QString());
    if (path.isNull())
        return Result::failure(QStringLiteral("no bundle script %1").arg(name)).warnIfFailed(lcRunner(), "script");
    // The script gets no arguments; its name only labels the outcome.
    const CommandResult result = RunCommand(path, {});
    return result.outcome(name).warnIfFailed(lcRunner(), "script");
}

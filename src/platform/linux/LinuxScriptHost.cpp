#include "platform/linux/LinuxScriptHost.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "shell/Logging.h"
#include "shell/runner/Runner.h"

ScriptResult LinuxScriptHost::runScriptSource(const QString&)
{
    qCWarning(lcRunner).noquote() << "no script host";
    return {false, QStringLiteral("no script host")};
}

bool LinuxScriptHost::runBundleScript(const QString& name)
{
    const QString path = Platform::current().bundle().pathForResource(name, QString());
    if (path.isNull()) {
        qCWarning(lcRunner).noquote() << "No bundle script" << name;
        return false;
    }
    const CommandResult result = RunCommand(path, {});
    return result.succeeded();
}

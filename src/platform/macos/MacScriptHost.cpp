#include "platform/macos/MacScriptHost.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "shell/Logging.h"
#include "shell/runner/Runner.h"

ScriptResult MacScriptHost::runScriptSource(const QString& source)
{
    const CommandResult result = RunCommand(platform_.toolPath(QStringLiteral("/usr/bin/osascript")),
                                            {QStringLiteral("-e"), source});
    if (result.succeeded())
        return {true, {}};
    QString error = QString::fromUtf8(result.errorOutput).trimmed();
    if (error.isEmpty())
        error = result.started ? QStringLiteral("osascript exited with status %1").arg(result.exitCode)
                               : QStringLiteral("osascript could not be started");
    return {false, error};
}

bool MacScriptHost::runBundleScript(const QString& name)
{
    const QString path = platform_.bundle().pathForResource(name, QStringLiteral("scpt"));
    if (path.isNull()) {
        qCWarning(lcRunner).noquote() << "No bundle script" << name;
        return false;
    }
    return RunCommand(platform_.toolPath(QStringLiteral("/usr/bin/osascript")), {path}).succeeded();
}

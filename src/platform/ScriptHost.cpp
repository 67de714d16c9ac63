#include "platform/ScriptHost.h"

#include "platform/Platform.h"
#include "base/Logging.h"

Result RunScriptSource(const QString& source)
{
    return Platform::current().scriptHost().runScriptSource(source);
}

Result RunBundleScript(const QString& name)
{
    return Platform::current().scriptHost().runBundleScript(name);
}

void logScriptFailure(const ScriptResult& result)
{
    if (!result.ok)
        qCWarning(lcRunner).noquote() << QStringLiteral("%1").arg(result.error);
}

#pragma once

#include "base/Result.h"

#include <QString>

// What a power action came to. Power keeps it until it answers with Result
// like the other families.
struct ScriptResult {
    bool ok = false;
    // The script host's error description when ok is false.
    QString error;
};

// Runs scripts synchronously: source text through the platform's script host,
// or a named script shipped with the program. A failure carries the host's
// error text and, where a script ran, its exit status.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual Result runScriptSource(const QString& source) = 0;
    virtual Result runBundleScript(const QString& name) = 0;
};

// The script runners the rest of the program calls; they go through the
// active profile's script host.
Result RunScriptSource(const QString& source);
Result RunBundleScript(const QString& name);
// Logs a failed script or power action with its error text ("%@").
void logScriptFailure(const ScriptResult& result);

#pragma once

#include <QString>

struct ScriptResult {
    bool ok = false;
    // The script host's error description when ok is false.
    QString error;
};

// Runs scripts synchronously: source text through the platform's script host,
// or a named script shipped with the program.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual ScriptResult runScriptSource(const QString& source) = 0;
    virtual bool runBundleScript(const QString& name) = 0;
};

// The script runners the rest of the program calls; they go through the
// active profile's script host.
ScriptResult RunScriptSource(const QString& source);
bool RunBundleScript(const QString& name);
// Logs a failed script or power action with its error text ("%@").
void logScriptFailure(const ScriptResult& result);

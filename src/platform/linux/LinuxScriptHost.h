#pragma once

#include "platform/ScriptHost.h"

// No AppleScript here: source text cannot run, and the named scripts are
// executables in resources/scripts/ doing the same job.
class LinuxScriptHost : public ScriptHost {
public:
    Result runScriptSource(const QString& source) override;
    Result runBundleScript(const QString& name) override;
};

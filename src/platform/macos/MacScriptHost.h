/*
 * Declares a script host that holds only a reference to its Platform, so the Platform must outlive
 * it.
 */
#pragma once

#include "platform/ScriptHost.h"

class Platform;

// AppleScript through osascript.
class MacScriptHost : public ScriptHost {
public:
    explicit MacScriptHost(Platform& platform) : platform_(platform) {}
    Result runScriptSource(const QString& source) override;
    Result runBundleScript(const QString& name) override;

private:
    Platform& platform_;
};

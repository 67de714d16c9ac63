#pragma once

#include "platform/RunningApps.h"

class Platform;

// NSWorkspace is not reachable from this build: no applications are listed.
// Processes are ended with the tool the Mac has at /bin/kill.
class MacRunningApps : public RunningApps {
public:
    explicit MacRunningApps(Platform& platform) : platform_(platform) {}

    bool isAvailable() const override { return false; }
    QList<LaunchedApplication> launchedApplications() override { return {}; }
    QString killToolPath() const override;

private:
    Platform& platform_;
};

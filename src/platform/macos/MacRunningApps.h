#pragma once

#include "platform/RunningApps.h"

class Platform;

// NSWorkspace is not reachable from this build: no applications are listed.
// Processes are ended at once with "/bin/kill -9 <pid>", as the Mac does.
class MacRunningApps : public RunningApps {
public:
    explicit MacRunningApps(Platform& platform) : platform_(platform) {}

    bool isAvailable() const override { return false; }
    QList<LaunchedApplication> launchedApplications() override { return {}; }
    Result endApplications(const QList<LaunchedApplication>& applications) override;

private:
    Platform& platform_;
};

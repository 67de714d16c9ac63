#pragma once

#include "platform/RunningApps.h"
#include "platform/linux/DesktopEntryIndex.h"

#include <mutex>

class Platform;

// The current user's processes (from the proc root) whose program is the one
// an installed desktop entry starts; name and icon come from the entry. A
// process whose parent runs the same entry is part of that application (a
// browser's content processes) and is not listed again.
class LinuxRunningApps : public RunningApps {
public:
    explicit LinuxRunningApps(Platform& platform);

    bool isAvailable() const override { return true; }
    QList<LaunchedApplication> launchedApplications() override;
    QString killToolPath() const override { return QStringLiteral("/bin/kill"); }

private:
    QString procRoot_;
    std::mutex mutex_;
    DesktopEntryIndex index_;
};

#pragma once

#include "platform/SystemInfo.h"

#include <QString>

class Platform;

// /proc/stat and /proc/meminfo under the profile's proc root.
class LinuxSystemInfo : public SystemInfo {
public:
    explicit LinuxSystemInfo(Platform& platform);

    // The feature level 15.0: every version gate takes its newest path.
    bool systemVersion(quint32& major, quint32& minor, quint32& bugFix, long& errorCode) override;

    // user; nice; system + irq + softirq + steal; idle + iowait.
    bool processorLoad(QList<ProcessorTicks>& ticks) override;
    // Page size from sysconf, memory size from MemTotal.
    MemorySizes memorySizes() override;
    // MemFree, Active, Inactive and Unevictable (as wired) in pages; the
    // counters Linux has no match for stay 0.
    bool vmStatistics(VmStatistics& statistics) override;

private:
    QString procRoot_;
};

#pragma once

#include "monitor/SSMemoryInfo.h"
#include "platform/SystemInfo.h"

// Physical memory size and the host's page counts. A failed query keeps the
// values of the last good one (page size 4096 and total 0 before any).
class SSMemoryMonitor {
public:
    SSMemoryMonitor();

    // Refreshes the page size, the total and the statistics.
    void getMemoryInfo();
    // Refreshes, then a new record (not a percentage, whatever the name says).
    SSMemoryInfo usagePercent();

    quint64 pagesize = 4096;
    quint64 totalMemory = 0;
    VmStatistics vmStats{};
    // False until a statistics query has succeeded: until then the page
    // counts are zeros, not readings.
    bool statisticsRead = false;

private:
    SystemInfo& host_;
};

/*
 * Turns the host's page counts into byte counts. usagePercent() first refreshes the stored page
 * size, total and statistics, each kept separately, so one record can mix fresh values with older
 * ones after a partial failure.
 */
#include "monitor/SSMemoryMonitor.h"

#include "platform/Platform.h"
#include "base/Logging.h"

SSMemoryMonitor::SSMemoryMonitor() : host_(Platform::current().systemInfo()) {}

void SSMemoryMonitor::getMemoryInfo()
{
    const MemorySizes sizes = host_.memorySizes();
    if (sizes.pageSize)
        pagesize = *sizes.pageSize;
    if (sizes.memorySize)
        totalMemory = *sizes.memorySize;
    VmStatistics statistics;
    if (host_.vmStatistics(statistics)) {
        vmStats = statistics;
        statisticsRead = true;
    } else {
        qCWarning(lcMonitor).noquote() << "host_statistics failed";
    }
}

SSMemoryInfo SSMemoryMonitor::usagePercent()
{
    getMemoryInfo();
    SSMemoryInfo info;
    const auto bytes = [this](VmStatistic which) { return quint64(vmStats[which]) * pagesize; };
    info.totalMemory = totalMemory;
    info.freeMemory = bytes(VmFree);
    info.wiredMemory = bytes(VmWired);
    info.activeMemory = bytes(VmActive);
    info.inactiveMemory = bytes(VmInactive);
    // Wired and active pages are not summed: 16 GiB in total with 2 free and 4 inactive gives 10
    // used.
    info.usedMomory = info.totalMemory - info.freeMemory - info.inactiveMemory;
    info.pageIn = bytes(VmPageIns);
    info.pageOut = bytes(VmPageOuts);
    info.virtualMemory = bytes(VmFaults);
    return info;
}

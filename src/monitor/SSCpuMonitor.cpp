/*
 * Turns the kernel's running tick counters into load shares by subtracting the previous reading
 * from the current one. Both methods replace that stored baseline, under one lock that also covers
 * the reading, so baselines are stored in the order they were read.
 */
#include "monitor/SSCpuMonitor.h"

#include "platform/Platform.h"

namespace {

// Ticks since the baseline. A counter that went backwards (the kernel's
// iowait may) adds nothing; one that wrapped past 2^32 still counts.
quint64 ticksSince(quint32 now, quint32 before)
{
    // Unsigned subtraction handles the wrap: from 0xFFFFFFF0 to 0x10 is 32. Going back from 100 to
    // 98 gives 0xFFFFFFFE, which lands in the upper half and counts as 0.
    const quint32 difference = now - before;
    return difference > 0x7FFFFFFFu ? 0 : difference;
}

} // namespace

SSCpuMonitor::SSCpuMonitor() : host(Platform::current().systemInfo()) {}

quint32 SSCpuMonitor::getNumCPUs()
{
    QList<ProcessorTicks> ticks;
    std::lock_guard lock(mutex_);
    if (!host.processorLoad(ticks))
        return 0;
    priorCPUTicks = ticks;
    return quint32(ticks.size());
}

std::optional<CpuSample> SSCpuMonitor::monitorCPU()
{
    QList<ProcessorTicks> ticks;
    std::lock_guard lock(mutex_);
    if (!host.processorLoad(ticks))
        return std::nullopt;
    if (!priorCPUTicks || priorCPUTicks->size() != ticks.size()) {
        // Nothing to compare with processor by processor.
        priorCPUTicks = ticks;
        return std::nullopt;
    }
    CpuSample sample;
    sample.reserve(ticks.size());
    for (qsizetype i = 0; i < ticks.size(); ++i) {
        const ProcessorTicks& now = ticks[i];
        const ProcessorTicks& before = (*priorCPUTicks)[i];
        const quint64 du = ticksSince(now.user, before.user);
        const quint64 dn = ticksSince(now.nice, before.nice);
        const quint64 di = ticksSince(now.idle, before.idle);
        const quint64 ds = ticksSince(now.system, before.system);
        quint64 total = du + dn + ds + di;
        // No ticks at all would divide by zero; with 1 both shares become 0.
        if (total == 0)
            total = 1;
        const float system = float(ds) / float(total);
        // With 30 user, 10 nice, 20 system and 40 idle ticks, user is 0.4 and system 0.2.
        const float user = float(du + dn) / float(total);
        sample.append(QVariantMap{{QStringLiteral("system"), system}, {QStringLiteral("user"), user}});
    }
    priorCPUTicks = std::move(ticks);
    return sample;
}

#pragma once

#include "platform/SystemInfo.h"

#include <QList>
#include <QVariantMap>

#include <mutex>
#include <optional>

// One entry per processor in the kernel's order: "system" and "user" (user
// plus nice) as single-precision shares of the interval, normally in 0..1.
using CpuSample = QList<QVariantMap>;

// Per-processor load since the previous reading. Call getNumCPUs once, then
// monitorCPU as often as wanted; each sample covers the time since the one
// before. One user per monitor: a second one would steal its intervals.
class SSCpuMonitor {
public:
    SSCpuMonitor();

    // The processor count, 0 when the kernel cannot tell; records the baseline.
    quint32 getNumCPUs();
    // Absent when the kernel cannot tell, when there is no baseline yet, or
    // when the processor count differs from the baseline's; in the last two
    // cases the reading becomes the new baseline.
    std::optional<CpuSample> monitorCPU();

private:
    SystemInfo& host;
    std::mutex mutex_;
    std::optional<QList<ProcessorTicks>> priorCPUTicks;
};

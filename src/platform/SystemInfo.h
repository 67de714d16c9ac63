#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// One processor's tick counters in the kernel's order (processor load info):
// user, system, idle, nice. 32 bits wide like the kernel's; differences are
// taken modulo 2^32, so a counter that wraps still gives the right interval.
struct ProcessorTicks {
    quint32 user = 0;
    quint32 system = 0;
    quint32 idle = 0;
    quint32 nice = 0;
};

// The host's virtual-memory statistics, in the kernel's order.
enum VmStatistic {
    VmFree, VmActive, VmInactive, VmWired, VmZeroFill, VmReactivations, VmPageIns, VmPageOuts, VmFaults,
    VmCowFaults, VmLookups, VmHits, VmPurgeable, VmPurges, VmSpeculative,
    VmStatisticCount
};
using VmStatistics = std::array<quint32, VmStatisticCount>;

// "hw.pagesize" and "hw.memsize"; a value that could not be read is absent.
struct MemorySizes {
    std::optional<quint64> pageSize;
    std::optional<quint64> memorySize;
};

// Facts about the running machine and system.
class SystemInfo {
public:
    struct HardwareUuid {
        // False when the machine's identity service is missing.
        bool serviceFound = false;
        // Null when the identifier cannot be read.
        QString uuid;
    };

    virtual ~SystemInfo() = default;

    // Major, minor and bug-fix number of the running system; false with an
    // error code when they cannot be obtained.
    virtual bool systemVersion(quint32& major, quint32& minor, quint32& bugFix, long& errorCode) = 0;

    virtual QString loginName();
    // The user's account picture; null when there is none.
    virtual QString userPicturePath() = 0;
    virtual HardwareUuid hardwareUuid() = 0;
    // Per-processor ticks in the kernel's processor order; false when the
    // kernel cannot tell.
    virtual bool processorLoad(QList<ProcessorTicks>& ticks) = 0;
    virtual MemorySizes memorySizes() = 0;
    // Page counts in pages of memorySizes().pageSize; false when unreadable.
    virtual bool vmStatistics(VmStatistics& statistics) = 0;
};

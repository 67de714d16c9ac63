#pragma once

#include "base/Result.h"

#include <QList>
#include <QPair>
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

// What the About view tells about the machine; a fact that cannot be read
// is null (texts) or absent (numbers).
struct MachineFacts {
    // The system's own name ("Debian GNU/Linux"); null where the name comes
    // from the version number instead.
    QString osName;
    // The system's version text as it describes itself.
    QString osVersion;
    // The kernel's type, release and version ("kern.ostype"...).
    QString kernelType;
    QString kernelRelease;
    QString kernelVersion;
    // The model identifier or, on a PC, maker, product and version.
    QString model;
    QString cpu;
    // "hw.cpufrequency": 32 bits wide, in Hz.
    std::optional<quint32> cpuFrequency;
    std::optional<quint64> memoryBytes;
    QString serialNumber;
    int processorCount = 0;
    int activeProcessorCount = 0;
};

// A processor as the hardware registry names it, with its hardware ID.
using ProcessorId = QPair<QString, quint32>;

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

    virtual MachineFacts machineFacts() = 0;
    // The processors in the registry's order; the failure's message is the
    // line to print when the registry cannot be listed.
    virtual ResultOf<QList<ProcessorId>> processorIds() = 0;
    // False on a machine whose display brightness cannot be set (a desktop
    // without a backlight, a Mac mini).
    virtual bool hasAdjustableBacklight() = 0;
    // The machine type of uname ("x86_64").
    QString machineType();
};

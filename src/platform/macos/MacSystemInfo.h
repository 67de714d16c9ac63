#pragma once

#include "platform/SystemInfo.h"

#include <QHash>
#include <QStringList>

class Platform;

class MacSystemInfo : public SystemInfo {
public:
    explicit MacSystemInfo(Platform& platform) : platform_(platform) {}
    // From "sw_vers -productVersion".
    bool systemVersion(quint32& major, quint32& minor, quint32& bugFix, long& errorCode) override;
    // The identity picture needs the Collaboration framework: none here.
    QString userPicturePath() override { return {}; }
    // "IOPlatformUUID" of the platform expert, from ioreg.
    HardwareUuid hardwareUuid() override;
    // Per-processor ticks come from Mach (host_processor_info), which this
    // build cannot reach: always false.
    bool processorLoad(QList<ProcessorTicks>& ticks) override;
    // "sysctl -n hw.pagesize hw.memsize".
    MemorySizes memorySizes() override;
    // "vm_stat", its page counts put back into the kernel's order.
    bool vmStatistics(VmStatistics& statistics) override;

    // "sysctl" for the kernel, model, processor and memory values, "sw_vers"
    // for the version text, the platform expert's serial number from ioreg.
    MachineFacts machineFacts() override;
    // The processor registry needs IOKit, which this build cannot reach.
    ResultOf<QList<ProcessorId>> processorIds() override;
    // Every Mac but a Mac mini.
    bool hasAdjustableBacklight() override;

private:
    // "name: value" answers of sysctl for the names asked.
    QHash<QString, QString> sysctlValues(const QStringList& names);

    Platform& platform_;
};

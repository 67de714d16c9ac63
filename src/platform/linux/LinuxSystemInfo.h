#pragma once

#include "platform/SystemInfo.h"

#include <QByteArray>
#include <QString>

class Platform;

// /proc/stat and /proc/meminfo under the profile's proc root; the account
// picture and the machine identity.
class LinuxSystemInfo : public SystemInfo {
public:
    explicit LinuxSystemInfo(Platform& platform);

    // The feature level 15.0: every version gate takes its newest path.
    bool systemVersion(quint32& major, quint32& minor, quint32& bugFix, long& errorCode) override;
    // AccountsService's icon for the user, else ~/.face.
    QString userPicturePath() override;
    // An identifier of this program derived from the machine id
    // (/etc/machine-id, else D-Bus's copy, or the file ZELVORN_MACHINE_ID
    // names), as machine-id(5) asks of anything that leaves the machine.
    HardwareUuid hardwareUuid() override;

    // user; nice; system + irq + softirq + steal; idle + iowait.
    bool processorLoad(QList<ProcessorTicks>& ticks) override;
    // Page size from sysconf, memory size from MemTotal.
    MemorySizes memorySizes() override;
    // MemFree, Active, Inactive and Unevictable (as wired) in pages; the
    // counters Linux has no match for stay 0.
    bool vmStatistics(VmStatistics& statistics) override;

    // /etc/os-release (or the file ZELVORN_OS_RELEASE names), DMI or the
    // device tree under the sys root, /proc/cpuinfo and /proc/meminfo under
    // the proc root, uname.
    MachineFacts machineFacts() override;
    // "cpuN" with each processor's APIC ID (its number where there is none).
    ResultOf<QList<ProcessorId>> processorIds() override;
    // A device under /sys/class/backlight.
    bool hasAdjustableBacklight() override;

    // HMAC-SHA256 of the application id keyed by the machine id, shaped as a
    // version 4 UUID (upper case); null for a malformed machine id.
    static QString appSpecificId(const QByteArray& machineIdHex, const QByteArray& applicationId);

private:
    Platform& platform_;
    QString procRoot_;
};

#pragma once

#include "platform/SystemInfo.h"

#include <QByteArray>
#include <QHash>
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

    // The readers of those files, on their contents.
    // The kB figures of /proc/meminfo that we use; -1 where a line is missing.
    struct MemInfo {
        qint64 total = -1;
        qint64 free = -1;
        qint64 active = -1;
        qint64 inactive = -1;
        qint64 unevictable = -1;
    };
    static MemInfo parseMemInfo(const QByteArray& meminfo);
    // The processor lines of /proc/stat; false when there is none or one does not read.
    static bool parseStat(const QByteArray& stat, QList<ProcessorTicks>& ticks);
    // The KEY=value lines of os-release(5), values unquoted as the shell would.
    static QHash<QString, QString> parseOsRelease(const QByteArray& osRelease);
    // A DMI or device-tree text; null when empty or a maker's placeholder.
    static QString parseFirmwareText(QByteArray text);
    // The processor's name, its first frequency that fits, and how many there are.
    static void parseCpuinfo(const QByteArray& cpuinfo, MachineFacts& facts);
    static QList<ProcessorId> parseProcessorIds(const QByteArray& cpuinfo);

private:
    Platform& platform_;
    QString procRoot_;
};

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
    // The DMI product UUID when readable (root only); otherwise an identifier
    // of this program derived from /etc/machine-id, which must not be sent
    // out as it is.
    HardwareUuid hardwareUuid() override;

    // user; nice; system + irq + softirq + steal; idle + iowait.
    bool processorLoad(QList<ProcessorTicks>& ticks) override;
    // Page size from sysconf, memory size from MemTotal.
    MemorySizes memorySizes() override;
    // MemFree, Active, Inactive and Unevictable (as wired) in pages; the
    // counters Linux has no match for stay 0.
    bool vmStatistics(VmStatistics& statistics) override;

    // HMAC-SHA256 of the application id keyed by the machine id, shaped as a
    // version 4 UUID (upper case); null for a malformed machine id.
    static QString appSpecificId(const QByteArray& machineIdHex, const QByteArray& applicationId);

private:
    Platform& platform_;
    QString procRoot_;
};

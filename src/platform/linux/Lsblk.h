#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantMap>

// "lsblk --json --bytes --output-all" read as the disk utility's dictionaries:
// the disk list ("AllDisksAndPartitions" with "Partitions") and one
// information dictionary per device, so the inventory's rules run unchanged.
// Devices no one manages by hand (zram, squashfs snaps, swap, extended
// partitions, empty drives) are left out; the EFI partition reads as "EFI"
// and /boot as "Apple_Boot", and encrypted or LVM containers as
// "Apple_CoreStorage" with their file systems listed after them.
struct LsblkSnapshot {
    bool valid = false;
    QVariantMap list;
    QHash<QString, QVariantMap> infoByDevice;
};

LsblkSnapshot translateLsblk(const QByteArray& json);

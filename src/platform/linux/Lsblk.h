#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantMap>

// "lsblk --json --bytes --output-all" read as the disk utility's dictionaries:
// the disk list ("AllDisksAndPartitions" with "Partitions") and one
// information dictionary per device, so the inventory's rules run unchanged.
// Devices no one manages by hand (zram, squashfs snaps, swap, extended
// partitions, empty drives) are left out; the EFI partition reads as "EFI"
// and /boot as "Apple_Boot", and encrypted, LVM and RAID members as
// "Apple_CoreStorage" with what they hold after them (an md array once, as a
// disk of its own). A file system on a whole device (a stick without a
// partition table, an image on a loop device, an array) stands as that
// disk's one partition, so the volume rules apply to it as on a Mac's
// partitions: a loop device is a disk image.
struct LsblkSnapshot {
    QVariantMap list;
    QHash<QString, QVariantMap> infoByDevice;
};

// A failure for an answer that is no device list or holds an impossible
// number (a negative or astronomical size): that is a broken lsblk, not an
// empty machine.
ResultOf<LsblkSnapshot> translateLsblk(const QByteArray& json);

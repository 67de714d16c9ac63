#pragma once

#include "shell/Result.h"

#include <QString>
#include <QVariantMap>

// The system's disk utility: the disk list and one volume's information as
// "diskutil list -plist" / "info -plist" dictionaries (same keys on every
// profile), and the operations that change a volume. Calls block; callers
// run them off the main thread.
class DiskTool {
public:
    virtual ~DiskTool() = default;

    // The dictionary holding "AllDisksAndPartitions"; a failure when the list
    // command could not be run at all. Unreadable output is an empty map.
    virtual ResultOf<QVariantMap> listDisks() = 0;
    // One device's information by identifier (disk2s1, sdb1); empty when the
    // device is unknown or the answer is unreadable.
    virtual QVariantMap diskInfo(const QString& deviceIdentifier) = 0;
    // One volume's information by its name; empty when there is no such volume.
    virtual QVariantMap volumeInfoByName(const QString& volumeName) = 0;

    virtual Result mount(const QString& deviceIdentifier) = 0;
    virtual Result unmount(const QString& deviceIdentifier) = 0;
    // identifier: the volume's DiskUUID or VolumeUUID.
    virtual Result rename(const QString& identifier, const QString& newName) = 0;
    // Erases to typeWord ("ExFAT", "MS-DOS FAT32", "Journaled HFS+") and
    // waits; target is a device identifier or its node (/dev/disk2s1).
    virtual Result eraseVolume(const QString& typeWord, const QString& name, const QString& target) = 0;
    // Erases an APFS volume keeping APFS; started without waiting for it.
    virtual Result eraseApfsVolume(const QString& name, const QString& deviceIdentifier) = 0;
    // identifier: the volume's DiskUUID (or its device identifier).
    virtual Result eject(const QString& identifier) = 0;
};

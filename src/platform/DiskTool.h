#pragma once

#include "base/Result.h"

#include <QString>
#include <QVariantMap>

// The device an operation acts on, as the listing named it. Labels and
// UUIDs are shared by volumes written from one image; these are not: macOS
// addresses the device by its identifier, Linux by the UDisks2 block object
// of its node.
struct DiskDevice {
    QString identifier; // DeviceIdentifier: disk2s1, sdb1
    QString node;       // DeviceNode: /dev/disk2s1, /dev/sdb1
};

// The system's disk utility: the disk list and one volume's information as
// "diskutil list -plist" / "info -plist" dictionaries (same keys on every
// profile), and the operations that change a volume. Calls block; callers
// run them off the main thread.
class DiskTool {
public:
    virtual ~DiskTool() = default;

    // The dictionary holding "AllDisksAndPartitions"; a failure, with the
    // reason, when the list command could not be run, failed, or gave an
    // answer that is no disk list.
    virtual ResultOf<QVariantMap> listDisks() = 0;
    // One device's information by identifier (disk2s1, sdb1) for the
    // inventory; empty when the device is unknown or the answer is unreadable.
    virtual QVariantMap diskInfo(const QString& deviceIdentifier) = 0;
    // The listed device's information asked again (its file system now);
    // empty when it is gone.
    virtual QVariantMap volumeInfo(const DiskDevice& device) = 0;

    virtual Result mount(const DiskDevice& device) = 0;
    virtual Result unmount(const DiskDevice& device) = 0;
    virtual Result rename(const DiskDevice& device, const QString& newName) = 0;
    // Erases to typeWord ("ExFAT", "MS-DOS FAT32", "Journaled HFS+") and
    // waits. byDevicePath: the macOS line names the device /dev/<identifier>.
    virtual Result eraseVolume(const QString& typeWord, const QString& name, const DiskDevice& device, bool byDevicePath) = 0;
    // Erases an APFS volume keeping APFS; started without waiting for it.
    virtual Result eraseApfsVolume(const QString& name, const DiskDevice& device) = 0;
    // Ejects the drive that holds the device, its other volumes let go first.
    virtual Result eject(const DiskDevice& device) = 0;
};

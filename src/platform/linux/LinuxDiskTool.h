#pragma once

#include "platform/DiskTool.h"
#include "platform/linux/Lsblk.h"

#include <QMutex>

// The inventory from one lsblk run (kept, so a device's information costs no
// further process), the operations through UDisks2 on the system bus on the
// block object that UDisks2 itself names for the device's node.
class LinuxDiskTool : public DiskTool {
public:
    ResultOf<QVariantMap> listDisks() override;
    QVariantMap diskInfo(const QString& deviceIdentifier) override;
    QVariantMap volumeInfo(const DiskDevice& device) override;
    Result mount(const DiskDevice& device) override;
    Result unmount(const DiskDevice& device) override;
    Result rename(const DiskDevice& device, const QString& newName) override;
    Result eraseVolume(const QString& typeWord, const QString& name, const DiskDevice& device, bool byDevicePath) override;
    Result eraseApfsVolume(const QString& name, const DiskDevice& device) override;
    Result eject(const DiskDevice& device) override;

private:
    ResultOf<LsblkSnapshot> readLsblk();
    QVariantMap infoOf(const QString& deviceIdentifier, bool refresh);

    QMutex mutex_;
    LsblkSnapshot snapshot_;
    bool haveSnapshot_ = false;
};

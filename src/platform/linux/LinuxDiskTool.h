#pragma once

#include "platform/DiskTool.h"
#include "platform/linux/Lsblk.h"

#include <QMutex>

// The inventory from one lsblk run (kept, so a device's information costs no
// further process), the operations through UDisks2 on the system bus.
class LinuxDiskTool : public DiskTool {
public:
    ResultOf<QVariantMap> listDisks() override;
    QVariantMap diskInfo(const QString& deviceIdentifier) override;
    QVariantMap volumeInfoByName(const QString& volumeName) override;
    Result mount(const QString& deviceIdentifier) override;
    Result unmount(const QString& deviceIdentifier) override;
    Result rename(const QString& identifier, const QString& newName) override;
    Result eraseVolume(const QString& typeWord, const QString& name, const QString& target) override;
    Result eraseApfsVolume(const QString& name, const QString& deviceIdentifier) override;
    Result eject(const QString& identifier) override;

private:
    ResultOf<LsblkSnapshot> readLsblk();
    LsblkSnapshot snapshot(bool refresh);
    // The device's information found by its name, node or either UUID.
    QVariantMap resolve(const QString& identifier);

    QMutex mutex_;
    LsblkSnapshot snapshot_;
};

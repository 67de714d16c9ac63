/*
 * Builds a record from a description map by copying values under fixed keys. Fields without a key
 * here keep the struct's defaults.
 */
#include "disk/VolumeObj.h"

std::shared_ptr<VolumeObj> VolumeObj::fromDescription(const QVariantMap& description)
{
    auto record = std::make_shared<VolumeObj>();
    // A missing key yields an empty string, not an error.
    const auto text = [&description](const char* key) { return description.value(QLatin1String(key)).toString(); };
    record->volumeName = text("volumeName");
    record->BusProtocol = text("BusProtocol");
    record->bCanEject = description.value(QStringLiteral("Ejectable")).toBool();
    record->volumeTotalSize = text("volumeTotalSize");
    record->diskType = text("FilesystemName");
    record->volumeFreeSize = text("volumeFreeSize");
    record->volRootDir = text("DeviceNode");
    record->volumePath = text("volumePath");
    record->parentWholeDisk = text("ParentWholeDisk");
    record->volumeMountPoint = text("MountPoint");
    record->diskUUID = text("DiskUUID");
    record->volumeTotalSizeNum = text("TotalSize").toLongLong();
    // Missing or non-numeric text becomes 0, which buttonStatesFor reads as a sign that an
    // ejectable volume without a mount point is not mounted.
    record->volumeFreeSizeNum = text("FreeSpace").toLongLong();
    record->isWritable = description.value(QStringLiteral("Writable")).toBool();
    record->volumeUsedSizeNum = text("UsedSpace").toLongLong();
    return record;
}

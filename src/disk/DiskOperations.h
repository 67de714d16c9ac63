#pragma once

#include "disk/CVolumeMgr.h"
#include "disk/DiskRules.h"
#include "disk/VolumeObj.h"
#include "shell/Result.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The disk manager's work on the system. Every call blocks until the disk
// utility has answered: run them on the "disk" queue, which also keeps the
// utility's answer files from being shared by two runs.
namespace DiskOperations {

// The records of the inventory; empty when the enumeration is refused.
QList<VolumeRef> loadVolumes(CVolumeMgr::Guard guard = CVolumeMgr::Guard::Use);
// The file system of the volume with this name, "Unknow" when it cannot be told.
QString volumeTypeOf(const QString& volumeName);
Result toggleMount(const VolumeObj& record, bool isMount);
// The name the volume now has; null (and success) when the typed name was
// blank and nothing was done.
ResultOf<QString> rename(const VolumeObj& record, const QString& typedName);
Result erase(const DiskRules::EraseRequest& request);
Result eject(const VolumeObj& record);

} // namespace DiskOperations

namespace PublicUtilities {

// Information of the volume with this name; empty when there is none.
QVariantMap QBGetDiskInfo(const QString& volumeName);
Result renameDiskWithGuid(const QString& guid, const QString& newName);

} // namespace PublicUtilities

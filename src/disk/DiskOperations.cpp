/*
 * Carries out the disk manager's jobs by passing a volume's record, checked and translated by
 * DiskRules where needed, to the platform's disk tool. Each function checks the identifier or name
 * it depends on before calling the tool and reports trouble through its return value. Mounting
 * works by volumePath and ejecting by diskUUID, while type and rename lookups go by volume name.
 */
#include "disk/DiskOperations.h"

#include "platform/DiskTool.h"
#include "platform/Platform.h"
#include "shell/Logging.h"

namespace {

// Asked for on every call and not cached, so each call uses the platform that is current at that
// moment.
DiskTool& tool()
{
    return Platform::current().diskTool();
}

} // namespace

namespace DiskOperations {

QList<VolumeRef> loadVolumes(CVolumeMgr::Guard guard)
{
    QList<VolumeRef> records;
    const std::optional<QVariantList> descriptions = CVolumeMgr(guard).enumDiskVolumesInfo();
    if (!descriptions)
        return records;
    for (const QVariant& description : *descriptions)
        records << VolumeObj::fromDescription(description.toMap());
    return records;
}

QString volumeTypeOf(const QString& volumeName)
{
    if (volumeName.isEmpty())
        return QStringLiteral("Unknow");
    // A missing key gives an invalid QVariant, whose string is empty, so an unknown volume and an
    // absent type share one fallback.
    const QString type = tool().volumeInfoByName(volumeName).value(QStringLiteral("FilesystemName")).toString();
    return type.isEmpty() ? QStringLiteral("Unknow") : type;
}

// isMount is the state before the action: true unmounts, false mounts.
Result toggleMount(const VolumeObj& record, bool isMount)
{
    if (record.volumePath.isEmpty())
        return Result::failure(QStringLiteral("The volume has no device identifier"));
    return isMount ? tool().unmount(record.volumePath) : tool().mount(record.volumePath);
}

ResultOf<QString> rename(const VolumeObj& record, const QString& typedName)
{
    const QVariantMap information = PublicUtilities::QBGetDiskInfo(record.volumeName);
    const QString newName = DiskRules::renameNameFor(record, typedName);
    // Null means a blank name, which counts as success with nothing done; callers tell it from a
    // real rename by testing for null.
    if (newName.isNull())
        return QString();
    const QString identifier = DiskRules::renameIdentifierFrom(information);
    if (identifier.isNull())
        return Result::failure(QStringLiteral("The volume \"%1\" cannot be found").arg(record.volumeName));
    const Result renamed = PublicUtilities::renameDiskWithGuid(identifier, newName);
    if (!renamed.ok())
        return renamed;
    // Returns the name as sent, not as typed: "usb" on an "MS-DOS FAT32" volume comes back as
    // "USB".
    return newName;
}

Result erase(const DiskRules::EraseRequest& request)
{
    Result result = request.apfs ? tool().eraseApfsVolume(request.name, request.target)
                                 : tool().eraseVolume(request.typeWord, request.name, request.target);
    // Written whatever the outcome, so this line alone does not show that the erase succeeded.
    qCInfo(lcDisk).noquote() << QStringLiteral("format volume : %1").arg(request.target);
    return result.warnIfFailed(lcDisk(), "Erase");
}

Result eject(const VolumeObj& record)
{
    if (record.diskUUID.isEmpty())
        return Result::failure(QStringLiteral("The volume has no identifier to eject it by"));
    return tool().eject(record.diskUUID).warnIfFailed(lcDisk(), "Eject");
}

} // namespace DiskOperations

namespace PublicUtilities {

QVariantMap QBGetDiskInfo(const QString& volumeName)
{
    if (volumeName.isEmpty())
        return {};
    return tool().volumeInfoByName(volumeName);
}

Result renameDiskWithGuid(const QString& guid, const QString& newName)
{
    if (newName.isEmpty())
        return Result::failure(QStringLiteral("No new name"));
    const Result result = tool().rename(guid, newName);
    if (!result.ok())
        qCWarning(lcDisk).noquote() << "Error" << result.describe();
    return result;
}

} // namespace PublicUtilities

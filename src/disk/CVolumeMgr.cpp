/*
 * Turns the disk utility's disk list into descriptions of the volumes worth showing. An
 * enumeration passes the guard, reads the list and goes through each disk's partitions or APFS
 * volumes. An entry is first judged by the list alone, then by its own device information, and
 * last by its name, and what remains is reduced to a description map. The guard flag is shared by
 * all instances, while the filtering works only on the maps and the lookup function it is given.
 */
#include "disk/CVolumeMgr.h"

#include "platform/DiskTool.h"
#include "platform/Platform.h"
#include "base/Dispatch.h"
#include "base/Logging.h"
#include "base/format/Format.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>

namespace {

// Atomic because the test and the set must be one step: of two threads arriving together, only one
// may enumerate.
std::atomic<bool> enumerating{false};

// A missing key reads as an empty string here, and as false or 0 in the next two helpers, so the
// rules below treat absent and empty alike unless they test for the key itself.
QString str(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toString();
}

bool isTrue(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toBool();
}

quint64 count(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toULongLong();
}

bool oneOf(const QString& value, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (value == QLatin1String(word))
            return true;
    return false;
}

// Rules 1-4: what the list alone shows to be no volume of the user's.
bool skippedByListEntry(const QVariantMap& entry)
{
    if (!entry.contains(QStringLiteral("DeviceIdentifier")))
        return true;
    // An Apple_APFS partition is only the container's store; its volumes are listed under a disk
    // of their own, in APFSVolumes.
    if (oneOf(str(entry, "Content"), {"Apple_Boot", "EFI", "Apple_CoreStorage", "Apple_APFS"}))
        return true;
    if (str(entry, "FilesystemName") == QLatin1String("Case-sensitive APFS"))
        return true;
    return oneOf(str(entry, "MountPoint"), {"/System/Volumes/Update/mnt1", "/System/Volumes/Data"});
}

// Rules 6-12: the device's own information.
bool skippedByInformation(const QVariantMap& info)
{
    // Being ejectable exempts a device from three of the rules below: no mount point, an empty
    // name, and the Update mount point. An unmounted USB stick therefore stays in the list.
    const bool ejectable = isTrue(info, "Ejectable");
    const QString mountPoint = str(info, "MountPoint");
    const quint64 total = count(info, "TotalSize");
    if (str(info, "BusProtocol") == QLatin1String("Disk Image"))
        return true;
    if (oneOf(str(info, "Content"), {"Apple_Boot", "EFI", "Apple_CoreStorage"}))
        return true;
    if (mountPoint.isEmpty() && !ejectable)
        return true;
    const QVariant name = info.value(QStringLiteral("VolumeName"));
    // Only a name that is present but empty counts; a device without the VolumeName key passes.
    if (name.isValid() && name.toString().isEmpty() && total != 0 && !ejectable)
        return true;
    if (str(info, "FilesystemName") == QLatin1String("Case-sensitive APFS"))
        return true;
    if (mountPoint == QLatin1String("/System/Volumes/Update/mnt1")
        || (mountPoint == QLatin1String("/System/Volumes/Update") && !ejectable)
        || mountPoint == QLatin1String("/System/Volumes/Data") || mountPoint == QLatin1String("/System/Volumes/VM")
        || mountPoint.contains(QLatin1String("/private/tmp/")))
        return true;
    // A size of 0, which is also what a missing TotalSize gives, is kept. 1 to 29,999,999 bytes is
    // dropped, and 30,000,000 is kept.
    return total >= 1 && total <= 29'999'999;
}

void appendPartition(const QVariantMap& entry, const std::function<QVariantMap(const QString&)>& informationOf, QString& recoveryId,
                     QString& booterId, bool& remembered, QVariantList& result)
{
    if (skippedByListEntry(entry))
        return;
    const QString identifier = str(entry, "DeviceIdentifier");
    const QVariantMap info = informationOf(identifier);
    if (info.isEmpty() || skippedByInformation(info))
        return;
    const QVariantMap description = CVolumeMgr::MakeVolumeInfo(info);
    // This is the name the user would see, fallbacks included, so a volume without a name can
    // match below through its media name.
    const QString name = str(description, "volumeName");
    const bool ejectable = isTrue(info, "Ejectable");
    if (oneOf(name, {"iSCPreboot", "xART", "Hardware"}) && !ejectable)
        return;
    if (oneOf(name, {"Preboot", "Recovery", "VM"})) {
        if (str(info, "MountPoint").isEmpty())
            return;
        // The first mounted volume of these three names supplies both identifiers for the rest of
        // the disk. If its RecoveryDeviceIdentifier is disk1s3, the Recovery volume at disk1s3 is
        // dropped, while a mounted one of the same name at another identifier stays.
        if (!remembered) {
            recoveryId = str(info, "RecoveryDeviceIdentifier");
            booterId = str(info, "BooterDeviceIdentifier");
            remembered = true;
        }
        if (name == QLatin1String("Recovery") && identifier == recoveryId)
            return;
        if (name == QLatin1String("Preboot") && identifier == booterId)
            return;
    }
    result.append(description);
}

} // namespace

std::optional<ResultOf<QVariantList>> CVolumeMgr::enumDiskVolumesInfo()
{
    if (guard_ == Guard::Use) {
        // exchange returns the previous value, so true means that someone else holds the guard.
        if (enumerating.exchange(true))
            return std::nullopt;
        // Set before the list is read, so the guard also comes down when the listing fails. The
        // second counts from here and not from the end of the enumeration.
        Dispatch::after(1.0, [] { changeIValue(); });
    }
    DiskTool& tool = Platform::current().diskTool();
    const ResultOf<QVariantMap> list = tool.listDisks();
    if (!list.ok()) {
        qCWarning(lcDisk).noquote() << "diskutil list error" << list.describe();
        // A failed listing is an engaged optional holding the error; an empty optional means only
        // that the guard refused.
        return Result(list);
    }
    return ResultOf<QVariantList>(volumesOf(list.value(), &QBGetDiskInfo));
}

QVariantList CVolumeMgr::volumesOf(const QVariantMap& list, const std::function<QVariantMap(const QString&)>& informationOf)
{
    QVariantList result;
    for (const QVariant& diskValue : list.value(QStringLiteral("AllDisksAndPartitions")).toList()) {
        const QVariantMap disk = diskValue.toMap();
        QVariantList entries = disk.value(QStringLiteral("Partitions")).toList();
        // Without partitions the APFS volumes are used. With neither, a disk that states its
        // Content is skipped, and one that does not may itself be a volume.
        if (entries.isEmpty()) {
            entries = disk.value(QStringLiteral("APFSVolumes")).toList();
            const bool skipDisk = entries.isEmpty() && !str(disk, "Content").isEmpty();
            if (!skipDisk) {
                const QVariantMap info = informationOf(str(disk, "DeviceIdentifier"));
                // A FilesystemName shows that the disk itself carries a file system; that is the
                // only test for listing it.
                if (info.contains(QStringLiteral("FilesystemName")))
                    result.append(MakeVolumeInfo(info));
            }
            if (skipDisk)
                continue;
        }
        // Declared inside the loop so that one disk's identifiers are not applied to the next.
        QString recoveryId;
        QString booterId;
        bool remembered = false;
        for (const QVariant& entry : entries)
            appendPartition(entry.toMap(), informationOf, recoveryId, booterId, remembered, result);
    }
    return result;
}

QVariantMap CVolumeMgr::QBGetDiskInfo(const QString& deviceIdentifier)
{
    if (deviceIdentifier.isEmpty())
        return {};
    return Platform::current().diskTool().diskInfo(deviceIdentifier);
}

QVariantMap CVolumeMgr::MakeVolumeInfo(const QVariantMap& information)
{
    // FreeSpace that is 0 or missing gives way to the free space of the APFS container, which its
    // volumes share.
    quint64 free = count(information, "FreeSpace");
    if (free == 0)
        free = count(information, "APFSContainerFree");
    // When CapacityInUse is missing, free is capped at total before the subtraction: a total of
    // 100 with 120 free gives 0 used, where the bare unsigned difference would wrap to a huge
    // number.
    const quint64 total = count(information, "TotalSize");
    // The file system's own count where it gives one; the device less the
    // free space counts what the file system keeps for itself as used.
    const quint64 used = information.contains(QStringLiteral("CapacityInUse")) ? count(information, "CapacityInUse")
                                                                                 : total - std::min(free, total);

    // The byte counts are stored as decimal strings; the last two sizes are formatted for display.
    QVariantMap description{
        {QStringLiteral("FreeSpace"), QString::number(free)},
        {QStringLiteral("TotalSize"), QString::number(total)},
        {QStringLiteral("UsedSpace"), QString::number(used)},
        {QStringLiteral("volumeName"), volumeNameFor(information)},
        {QStringLiteral("volumeTotalSize"), convertSize2String(total)},
        {QStringLiteral("volumeFreeSize"), convertSize2String(free)},
    };
    // Despite its key this is the bare identifier, such as disk2s1; the device node is copied
    // separately below.
    if (information.contains(QStringLiteral("DeviceIdentifier")))
        description.insert(QStringLiteral("volumePath"), information.value(QStringLiteral("DeviceIdentifier")));
    // Copied only when present, so a reader can tell a missing value from a false or empty one.
    for (const char* key : {"Writable", "BusProtocol", "Ejectable", "FilesystemName", "DeviceNode", "MountPoint",
                            "ParentWholeDisk", "DiskUUID"}) {
        const QVariant value = information.value(QLatin1String(key));
        if (value.isValid())
            description.insert(QLatin1String(key), value);
    }
    return description;
}

QString CVolumeMgr::volumeNameFor(const QVariantMap& information)
{
    const QString name = str(information, "VolumeName");
    if (!name.isEmpty())
        return name;
    // "Untitled" twice in a list tells the user nothing: an unnamed volume
    // is named by what it is for, or by the device that holds it.
    if (str(information, "MountPoint") == QLatin1String("/"))
        return QCoreApplication::translate("CVolumeMgr", "系统");
    // Trimmed first, so a media name of blanks falls through to the name made from the size.
    const QString media = str(information, "MediaName").trimmed();
    if (!media.isEmpty())
        return media;
    return QCoreApplication::translate("CVolumeMgr", "%1 卷").arg(convertSize2String(count(information, "TotalSize")));
}

// Static, so the timer can lower the guard after the object that raised it is gone.
void CVolumeMgr::changeIValue()
{
    enumerating = false;
}

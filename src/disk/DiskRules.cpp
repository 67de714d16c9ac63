/*
 * Turns a volume's record into decisions: button states, icon, box positions, erase and rename
 * parameters, and the eject notice. The functions change nothing they are given and return plain
 * values for widgets and operations to apply. Whether the volume holds the running system is
 * settled beforehand and handed to buttonStatesFor as a flag. File-system words are compared
 * literally between menu, erase and rename, so their spelling must stay identical.
 */
#include "disk/DiskRules.h"

#include <QCoreApplication>

#include <algorithm>

namespace DiskRules {

namespace {

// Nothing is trimmed, so two spaces already pass as a name.
bool isBlank(const QString& name)
{
    return name.isEmpty() || name == QLatin1String(" ");
}

bool isSystemMountPoint(const QString& mountPoint)
{
    static const QStringList points{QStringLiteral("/"),    QStringLiteral("/boot"), QStringLiteral("/boot/efi"),
                                    QStringLiteral("/home"), QStringLiteral("/usr"),  QStringLiteral("/var")};
    return points.contains(mountPoint);
}

} // namespace

QString ButtonStates::mountTitle() const
{
    return isMount ? QCoreApplication::translate("DiskRules", "卸载") : QCoreApplication::translate("DiskRules", "装载");
}

bool holdsRunningSystem(const VolumeObj& record, const QList<VolumeRef>& all)
{
    if (record.bCanEject)
        return false;
    if (isSystemMountPoint(record.volumeMountPoint))
        return true;
    // Only "/" marks a whole disk: with "/" on disk1, an unmounted volume of disk1 counts too. The
    // empty-parent test keeps volumes without a known disk from matching each other.
    for (const VolumeRef& other : all)
        if (other->volumeMountPoint == QLatin1String("/") && !other->parentWholeDisk.isEmpty()
            && other->parentWholeDisk == record.parentWholeDisk)
            return true;
    return false;
}

ButtonStates buttonStatesFor(const VolumeObj& record, bool runningSystem)
{
    ButtonStates states;
    if (record.bCanEject) {
        states.eject = true;
        states.mount = true;
        // Without a mount point, free space above zero still counts as mounted, except on APFS.
        // ExFAT with 5000 free gets isMount and open true; APFS with the same figure gets both
        // false.
        const bool notMounted = record.volumeMountPoint.isEmpty()
                                && (record.volumeFreeSizeNum == 0 || record.volumeType == QLatin1String("APFS"));
        states.isMount = !notMounted;
        states.open = !notMounted;
    } else {
        states.open = true;
    }
    // Renaming and formatting need a mount point, so the flags are final here.
    if (record.volumeMountPoint.isEmpty())
        return states;
    if (record.diskType.contains(QLatin1String("ntfs"), Qt::CaseInsensitive)) {
        states.format = true;
    } else {
        states.rename = true;
        states.format = record.volumeMountPoint != QLatin1String("/");
    }
    // Has to come last, because it overrides what the file system allowed.
    if (runningSystem) {
        states.rename = false;
        states.format = false;
    }
    return states;
}

QString iconFor(const VolumeObj& record)
{
    // Tested before "/", so an ejectable root volume gets the USB icon.
    if (record.bCanEject)
        return QStringLiteral("ic_disk_usb_but");
    if (record.volumeMountPoint == QLatin1String("/"))
        return QStringLiteral("ic_disk_os_but");
    return QStringLiteral("ic_disk_but");
}

ListLayout layoutFor(int builtInCount, int externalCount)
{
    ListLayout layout;
    // Each box takes 40 plus a gap of 4. Three volumes need 44 * 3 + 50 = 182 and get the minimum
    // of 520; from eleven on (534) the count decides.
    layout.height = std::max(44 * (builtInCount + externalCount) + 50, kMinimumListHeight);
    layout.builtInTitle = QRect(0, 0, 384, 18);
    for (int j = 0; j < builtInCount; ++j)
        layout.builtInBoxes << QRect(0, 22 + 44 * j, 384, 40);
    if (externalCount > 0) {
        // With two built-in boxes the last one ends at 106, this title starts at 114 and the first
        // external box at 138.
        layout.externalTitle = QRect(0, 26 + 44 * builtInCount, 384, 18);
        for (int j = 0; j < externalCount; ++j)
            layout.externalBoxes << QRect(0, 50 + 44 * builtInCount + 44 * j, 384, 40);
    }
    return layout;
}

TypeChoice typeChoiceFor(const QString& diskType)
{
    const QString lower = diskType.toLower();
    if (lower.contains(QLatin1String("ntfs")))
        return {QStringLiteral("MS-DOS FAT32"), true};
    return {diskType, lower.contains(QLatin1String("apfs"))};
}

QString typeWordForRow(int row)
{
    switch (row) {
    case 0: return QStringLiteral("ExFAT");
    case 1: return QStringLiteral("MS-DOS FAT32");
    case 2: return QStringLiteral("Journaled HFS+");
    default: return {};
    }
}

EraseRequest eraseRequestFor(const VolumeObj& record, const QString& typedName, const QString& typeWord)
{
    const QString type = record.volumeType.toLower();
    EraseRequest request;
    request.device = record.device();
    // The typed name and the chosen word are both ignored for NTFS.
    if (type.contains(QLatin1String("ntfs"))) {
        request.typeWord = QStringLiteral("MS-DOS FAT32");
        request.name = QStringLiteral("NEW");
        request.byDevicePath = true;
    } else if (type.contains(QLatin1String("apfs"))) {
        request.apfs = true;
        request.typeWord = QStringLiteral("APFS");
        request.name = typedName.isNull() ? QString(QLatin1String("")) : typedName;
    } else {
        request.typeWord = typeWord;
        request.name = isBlank(typedName) ? QStringLiteral("NEW") : typedName;
        // Upper-casing comes before the cut because it can lengthen a name. "my backup disk"
        // becomes "MY BACKUP D", 11 characters.
        if (typeWord == QLatin1String("MS-DOS FAT32"))
            request.name = request.name.toUpper().left(11);
    }
    return request;
}

QString renameNameFor(const VolumeObj& record, const QString& typedName)
{
    // RenameVolume::nameIsBlank recognises a refused name by this null.
    if (isBlank(typedName))
        return {};
    if (record.volumeType == QLatin1String("MS-DOS FAT32"))
        return typedName.toUpper();
    return typedName;
}

std::optional<Notice> ejectNotice(bool ejected, const QString& volumeName, qint32 systemVersion)
{
    // Banners that the system shows while we are in front began with 10.9.
    if (systemVersion < 1009)
        return std::nullopt;
    if (ejected)
        return Notice{QStringLiteral("Zelvorn"), QCoreApplication::translate("DiskRules", "可以安全地移除磁盘/设备。")};
    return Notice{QCoreApplication::translate("DiskRules", "磁盘未正确弹出"), QCoreApplication::translate("DiskRules", "断开连接或关闭设备前，请先弹出'%1'。").arg(volumeName)};
}

} // namespace DiskRules

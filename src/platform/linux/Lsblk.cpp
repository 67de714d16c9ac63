/*
 * Turns lsblk's JSON device tree into a flat list of whole disks with their partitions, plus a
 * detailed record for each device listed. translateLsblk() feeds the top-level devices to one
 * Translator, which walks their children depth first and puts nested volumes on the disk's own
 * partition list. A shared set of kernel names keeps a device that is reached by several paths
 * from being listed twice. RAID arrays are put aside during the walk and become disks after their
 * member's disk. An impossible byte count refuses the whole answer, and finish() has to store the
 * list before the snapshot is handed out.
 */
#include "platform/linux/Lsblk.h"

#include "platform/Platform.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <optional>
#include <utility>

namespace {

// Kept in lower case, because content() lowers parttype before comparing.
const QString kEfiGpt = QStringLiteral("c12a7328-f81f-11d2-ba4b-00a0c93ec93b");

QString text(const QJsonObject& device, const char* key)
{
    // A missing key, a JSON null and a value of another type all come back as a null QString,
    // which callers test with isNull() or isEmpty().
    const QJsonValue value = device.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// Older lsblk writes booleans and numbers as texts ("1", "512").
bool flag(const QJsonObject& device, const char* key)
{
    const QJsonValue value = device.value(QLatin1String(key));
    if (value.isBool())
        return value.toBool();
    // toString() gives no text for a number and toInt() gives 0 for a text, so each test covers
    // one form; a missing or null key reads as false.
    return value.toString() == QLatin1String("1") || value.toInt() == 1;
}

// Byte counts past this are no disk's; the records keep them signed.
constexpr double kMaxBytes = 9223372036854775807.0;

// lsblk learns file system types from udev; where udev has not probed a
// device (containers, some virtual machines) a mounted one still has its
// type in the mount table.
QString mountedType(const QString& mountPoint)
{
    if (mountPoint.isEmpty())
        return {};
    QFile mounts(Platform::current().procRoot() + QStringLiteral("/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        // The fields are device, mount point and type: "/dev/sda1 /mnt/my\040disk ext4 rw 0 0"
        // answers "ext4" for "/mnt/my disk". The size test also passes over the empty piece after
        // the last newline.
        const QList<QByteArray> fields = line.split(' ');
        // The table escapes spaces in paths as \040.
        if (fields.size() > 2 && QString::fromUtf8(fields[1]).replace(QStringLiteral("\\040"), QStringLiteral(" ")) == mountPoint)
            return QString::fromUtf8(fields[2]);
    }
    return {};
}

QStringList mountPoints(const QJsonObject& device)
{
    // lsblk gives either a "mountpoints" array, which may hold nulls for an unmounted device, or a
    // single "mountpoint". The single one is used when the array yields nothing.
    QStringList points;
    for (const QJsonValue& value : device.value(QLatin1String("mountpoints")).toArray())
        if (value.isString() && !value.toString().isEmpty())
            points << value.toString();
    const QString single = text(device, "mountpoint");
    if (points.isEmpty() && !single.isEmpty())
        points << single;
    return points;
}

// A device mounted in several places (btrfs subvolumes) is named by its
// shortest mount point, so the one that holds "/" reads as "/".
QString mainMountPoint(const QStringList& points)
{
    // Of "/home" and "/", the second wins with 1 character against 5. On a tie the earlier one
    // stays, and no mount points give an empty name.
    QString best;
    for (const QString& point : points)
        if (best.isEmpty() || point.size() < best.size())
            best = point;
    return best;
}

QString filesystemName(const QString& fstype)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("vfat"), QStringLiteral("MS-DOS FAT32")},
        {QStringLiteral("exfat"), QStringLiteral("ExFAT")},
        {QStringLiteral("ntfs"), QStringLiteral("NTFS")},
        {QStringLiteral("ntfs3"), QStringLiteral("NTFS")},
        {QStringLiteral("hfsplus"), QStringLiteral("Journaled HFS+")},
    };
    // A type without an entry keeps lsblk's own name, so "ext4" stays "ext4".
    return names.value(fstype, fstype);
}

QString busProtocol(const QString& tran)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("usb"), QStringLiteral("USB")},     {QStringLiteral("nvme"), QStringLiteral("PCI-Express")},
        {QStringLiteral("sata"), QStringLiteral("SATA")},   {QStringLiteral("ata"), QStringLiteral("ATA")},
        {QStringLiteral("sas"), QStringLiteral("SAS")},     {QStringLiteral("mmc"), QStringLiteral("Secure Digital")},
        {QStringLiteral("scsi"), QStringLiteral("SCSI")},   {QStringLiteral("virtio"), QStringLiteral("Virtual")},
    };
    // An unknown transport passes through as it is; a missing one stays empty, and info() then
    // leaves BusProtocol out.
    return names.value(tran, tran);
}

// An MBR extended partition merely encloses logical partitions, which lsblk lists beside it, so
// addPartition() can drop it without losing them.
bool isExtendedPartition(const QJsonObject& device)
{
    const QString type = text(device, "parttype").toLower();
    return type == QLatin1String("0x5") || type == QLatin1String("0xf") || type == QLatin1String("0x85");
}

bool isRaidMember(const QString& fstype)
{
    return fstype == QLatin1String("linux_raid_member");
}

// These types hold other block devices instead of files. Such a device gets the container Content
// and no FilesystemName.
bool isContainer(const QString& fstype)
{
    return fstype == QLatin1String("crypto_LUKS") || fstype == QLatin1String("LVM2_member") || isRaidMember(fstype);
}

// What everything on a disk takes from it: info() reads the bus and model from here, not from the
// partition's own row.
struct Disk {
    QString identifier;
    QString bus;
    QString model;
    bool ejectable = false;
};

// Serves one answer: the names, disks and first error build up over the calls. The order is
// addWholeDisk() for each device, a look at error, then finish().
class Translator {
public:
    LsblkSnapshot snapshot;
    // The first impossible value met; the whole answer is refused for it.
    QString error;

    void addWholeDisk(const QJsonObject& device)
    {
        const QString type = text(device, "type");
        const QString fstype = text(device, "fstype");
        const QString identifier = text(device, "kname");
        // The name is tested as well, since lsblk can report zram0 with the plain type "disk".
        if (type == QLatin1String("zram") || identifier.startsWith(QLatin1String("zram")))
            return;
        // The set matters for arrays: with md0 on sda1 and sdb1, sda brings md0 in as a disk, and
        // when sdb offers it again this test drops it.
        if (fstype == QLatin1String("squashfs") || fstype == QLatin1String("swap") || added_.contains(identifier))
            return;
        const QJsonArray children = device.value(QLatin1String("children")).toArray();
        // An impossible size also reads as 0 here, but bytes() has then set error, so the answer
        // fails instead of the disk quietly disappearing.
        if (bytes(device, "size") == 0 && children.isEmpty())
            return; // a card reader or drive without a medium
        added_.insert(identifier);

        Disk disk;
        disk.identifier = identifier;
        disk.ejectable = flag(device, "rm") || flag(device, "hotplug");
        disk.bus = type == QLatin1String("loop") ? QStringLiteral("Disk Image") : busProtocol(text(device, "tran"));
        disk.model = text(device, "model").trimmed();

        QVariantMap entry{{QStringLiteral("DeviceIdentifier"), disk.identifier}};
        const QString scheme = text(device, "pttype");
        if (scheme == QLatin1String("gpt"))
            entry.insert(QStringLiteral("Content"), QStringLiteral("GUID_partition_scheme"));
        else if (scheme == QLatin1String("dos"))
            entry.insert(QStringLiteral("Content"), QStringLiteral("FDisk_partition_scheme"));
        else
            entry.insert(QStringLiteral("Content"), QString(QLatin1String("")));
        // The null content marks a whole disk; info() turns it into an empty text.
        snapshot.infoByDevice.insert(disk.identifier, info(device, disk, QString()));

        QVariantList partitions;
        // The children of a member disk are arrays, not partitions, so they wait in arrays_ and
        // this disk gets no Partitions key.
        if (isRaidMember(fstype)) {
            for (const QJsonValue& child : children)
                arrays_.append(child.toObject());
        } else if (children.isEmpty() && (!fstype.isEmpty() || !mountPoints(device).isEmpty())) {
            // A file system or locked container straight on the disk, without a partition table,
            // is listed as the disk's single partition. Its record is stored again under the same
            // identifier, this time with the Content that content() finds.
            partitions.append(partitionEntry(device, disk));
        } else {
            for (const QJsonValue& child : children)
                addPartition(child.toObject(), disk, partitions);
        }
        if (!partitions.isEmpty())
            entry.insert(QStringLiteral("Partitions"), partitions);
        allDisks_.append(entry);

        // An array follows the first of its members, as a disk of its own.
        const QList<QJsonObject> arrays = std::exchange(arrays_, {});
        // The loop runs over a copy taken out of arrays_, because each call may add to that member
        // and empties it again; walking the member itself would change the list underfoot.
        for (const QJsonObject& array : arrays)
            addWholeDisk(array);
    }

    void finish() { snapshot.list.insert(QStringLiteral("AllDisksAndPartitions"), allDisks_); }

private:
    // A whole number of bytes; null and missing read as 0, anything else
    // (negative, fractional, astronomical, not a number) is refused.
    quint64 bytes(const QJsonObject& device, const char* key)
    {
        const QJsonValue value = device.value(QLatin1String(key));
        if (const std::optional<quint64> count = soundBytes(value))
            return *count;
        // The first error is kept, and the 0 returned below merely lets the walk go on until
        // translateLsblk() refuses the answer.
        if (error.isEmpty())
            error = QStringLiteral("lsblk gave an impossible %1 for %2: %3")
                        .arg(QLatin1String(key), text(device, "kname"),
                             value.isDouble() ? QString::number(value.toDouble()) : value.isString() ? value.toString() : QStringLiteral("?"));
        return 0;
    }

    // Judges a value without touching error, so that info() can pass over a bad fsused where
    // bytes() would condemn the whole answer.
    static std::optional<quint64> soundBytes(const QJsonValue& value)
    {
        if (value.isNull() || value.isUndefined())
            return 0;
        if (value.isString()) {
            bool ok = false;
            const quint64 parsed = value.toString().toULongLong(&ok);
            if (ok && double(parsed) <= kMaxBytes)
                return parsed;
        } else if (value.isDouble()) {
            const double number = value.toDouble();
            // The range is checked before the cast, as converting a double that does not fit is
            // undefined in C++. A value of 512.5 fails the last test, its floor being 512.
            if (std::isfinite(number) && number >= 0 && number <= kMaxBytes && std::floor(number) == number)
                return quint64(number);
        }
        return std::nullopt;
    }

    void addPartition(const QJsonObject& device, const Disk& disk, QVariantList& partitions)
    {
        const QString fstype = text(device, "fstype");
        const QString identifier = text(device, "kname");
        // Returning here leaves out the device's children too.
        if (fstype == QLatin1String("swap") || fstype == QLatin1String("squashfs") || isExtendedPartition(device))
            return;
        // A volume group spread over two disks shows under each of them.
        if (added_.contains(identifier))
            return;
        // Marked before the children are walked, so the same device met again further down or
        // under another disk is not listed a second time.
        added_.insert(identifier);
        // The parent goes in before its children, all on one list: an encrypted sda3 holding dm-0,
        // which holds the volume dm-1, gives sda3, dm-0, dm-1, each with the same ParentWholeDisk.
        partitions.append(partitionEntry(device, disk));
        // What an encrypted or LVM partition holds follows it, as APFS
        // volumes follow their container; an array waits for its disk.
        for (const QJsonValue& child : device.value(QLatin1String("children")).toArray()) {
            // fstype is the parent's: it is the member partition that sends its children to
            // arrays_.
            if (isRaidMember(fstype))
                arrays_.append(child.toObject());
            else
                addPartition(child.toObject(), disk, partitions);
        }
    }

    QVariantMap partitionEntry(const QJsonObject& device, const Disk& disk)
    {
        // The list entry is copied out of the full record, so that the two agree on content, mount
        // point and file system.
        const QVariantMap information = info(device, disk, content(device));
        const QString identifier = text(device, "kname");
        snapshot.infoByDevice.insert(identifier, information);
        QVariantMap entry{{QStringLiteral("DeviceIdentifier"), identifier},
                          {QStringLiteral("Content"), information.value(QStringLiteral("Content"))},
                          {QStringLiteral("MountPoint"), information.value(QStringLiteral("MountPoint"))}};
        if (information.contains(QStringLiteral("FilesystemName")))
            entry.insert(QStringLiteral("FilesystemName"), information.value(QStringLiteral("FilesystemName")));
        return entry;
    }

    QString content(const QJsonObject& device) const
    {
        const QString parttype = text(device, "parttype").toLower();
        const QStringList points = mountPoints(device);
        // The first match wins, so an EFI partition mounted at /boot is still "EFI" by its type.
        // The mount point helps where lsblk gives no partition type.
        if (parttype == kEfiGpt || parttype == QLatin1String("0xef") || points.contains(QStringLiteral("/boot/efi")))
            return QStringLiteral("EFI");
        if (points.contains(QStringLiteral("/boot")))
            return QStringLiteral("Apple_Boot");
        if (isContainer(text(device, "fstype")))
            return QStringLiteral("Apple_CoreStorage");
        const QString typeName = text(device, "parttypename");
        return typeName.isNull() ? QString(QLatin1String("")) : typeName;
    }

    // Builds the record for whole disks and partitions alike. Keys with nothing to tell, such as
    // VolumeName or CapacityInUse, are left out, so readers must expect them to be missing.
    QVariantMap info(const QJsonObject& device, const Disk& disk, const QString& content)
    {
        const QString identifier = text(device, "kname");
        const QStringList points = mountPoints(device);
        const QString mountPoint = mainMountPoint(points);
        // Read even when nothing is mounted, so an impossible figure refuses the answer in that
        // case too; the value itself counts only with a mount point.
        const quint64 available = bytes(device, "fsavail");
        QVariantMap map{
            {QStringLiteral("DeviceIdentifier"), identifier},
            {QStringLiteral("DeviceNode"), text(device, "path").isEmpty() ? QStringLiteral("/dev/") + identifier : text(device, "path")},
            {QStringLiteral("ParentWholeDisk"), disk.identifier},
            {QStringLiteral("MountPoint"), mountPoint.isEmpty() ? QString(QLatin1String("")) : mountPoint},
            {QStringLiteral("Ejectable"), disk.ejectable || flag(device, "rm") || flag(device, "hotplug")},
            {QStringLiteral("Writable"), !flag(device, "ro")},
            {QStringLiteral("TotalSize"), bytes(device, "size")},
            {QStringLiteral("FreeSpace"), mountPoint.isEmpty() ? quint64(0) : available},
            {QStringLiteral("Content"), content.isNull() ? QString(QLatin1String("")) : content},
        };
        // What the mounted file system itself counts as used (df's Used),
        // not the partition less the free space: a file system may hold much
        // back from its users. Some FAT sticks make lsblk print a negative
        // count here; that one figure is passed over.
        const quint64 filesystemSize = bytes(device, "fssize");
        const QJsonValue usedValue = device.value(QLatin1String("fsused"));
        // soundBytes() would turn a missing figure into 0 and make the file system look empty, so
        // null and missing are sorted out first.
        const std::optional<quint64> used = usedValue.isNull() || usedValue.isUndefined() ? std::nullopt : soundBytes(usedValue);
        // A used count above the size is dropped: 1200 of 1000 gives no CapacityInUse. A missing
        // fssize reads as 0, which lets no count but 0 through.
        if (!mountPoint.isEmpty() && used && *used <= filesystemSize)
            map.insert(QStringLiteral("CapacityInUse"), *used);
        if (!disk.bus.isEmpty())
            map.insert(QStringLiteral("BusProtocol"), disk.bus);
        if (!disk.model.isEmpty())
            map.insert(QStringLiteral("MediaName"), disk.model);
        QString fstype = text(device, "fstype");
        if (fstype.isEmpty())
            fstype = mountedType(mountPoint);
        if (!fstype.isEmpty() && !isContainer(fstype))
            map.insert(QStringLiteral("FilesystemName"), filesystemName(fstype));
        const QString label = text(device, "label");
        if (!label.isNull())
            map.insert(QStringLiteral("VolumeName"), label);
        const QString volumeUuid = text(device, "uuid");
        // DiskUUID prefers the partition's UUID and falls back on the file system's, as for
        // logical volumes, which have no partition entry.
        const QString partitionUuid = text(device, "partuuid");
        if (!volumeUuid.isEmpty())
            map.insert(QStringLiteral("VolumeUUID"), volumeUuid);
        if (!partitionUuid.isEmpty())
            map.insert(QStringLiteral("DiskUUID"), partitionUuid);
        else if (!volumeUuid.isEmpty())
            map.insert(QStringLiteral("DiskUUID"), volumeUuid);
        // The full list, while MountPoint above names the shortest one.
        if (!points.isEmpty())
            map.insert(QStringLiteral("MountPoints"), points);
        return map;
    }

    QVariantList allDisks_;
    // Kernel names of the disks and partitions already listed, kept across all top-level devices.
    QSet<QString> added_;
    // Arrays found under the current disk. addWholeDisk() takes them out before it returns, so
    // none is carried over to the next device.
    QList<QJsonObject> arrays_;
};

} // namespace

ResultOf<LsblkSnapshot> translateLsblk(const QByteArray& json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // After a failed parse the document is empty and this value undefined, so it can be read ahead
    // of the checks below.
    const QJsonValue devices = document.object().value(QLatin1String("blockdevices"));
    // An empty device array passes and gives an empty list; blank output is told apart from other
    // unusable output in the message alone.
    if (parseError.error != QJsonParseError::NoError || !document.isObject() || !devices.isArray())
        return Result::failure(json.trimmed().isEmpty() ? QStringLiteral("lsblk gave no answer")
                                                        : QStringLiteral("lsblk gave no device list"));
    Translator translator;
    for (const QJsonValue& device : devices.toArray())
        translator.addWholeDisk(device.toObject());
    // Looked at once all devices are through, so a bad figure on one disk discards what was
    // gathered for the others.
    if (!translator.error.isEmpty())
        return Result::failure(translator.error);
    translator.finish();
    return translator.snapshot;
}

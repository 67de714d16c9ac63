/*
 * Lists disks with lsblk and mounts, renames, formats and ejects them through UDisks2 on the
 * system bus. Lookups use a snapshot shared under mutex_ and read lsblk again when the wanted
 * device is not in it. The operations go through resolve(), which turns a device name, /dev path
 * or UUID into a device's properties; from its kernel name comes the UDisks2 object path to call.
 * The calls block, some for as long as a password prompt stays open or a format runs.
 */
#include "platform/linux/LinuxDiskTool.h"

#include "platform/linux/Bus.h"
#include "shell/runner/Runner.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMutexLocker>

namespace {

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");
constexpr int kCallTimeoutMs = 5 * 60'000;  // a password prompt may be waiting
constexpr int kFormatTimeoutMs = 60 * 60'000;

// UDisks2 names a block object after the kernel name, with every byte other
// than a letter or digit written as _XX.
QString blockObjectPath(const QString& kernelName)
{
    // Works on the UTF-8 bytes, since the escape stands for a byte and not a character. In "dm-0"
    // the hyphen is 0x2d, which gives "dm_2d0". The cast keeps bytes from 0x80 up from turning
    // negative where char is signed.
    QString escaped;
    for (const char byte : kernelName.toUtf8()) {
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9'))
            escaped += QLatin1Char(byte);
        else
            escaped += QStringLiteral("_%1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0'));
    }
    return QStringLiteral("/org/freedesktop/UDisks2/block_devices/") + escaped;
}

ResultOf<QList<QVariant>> call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments,
                               int timeoutMs = kCallTimeoutMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    // Lets the service ask the user for a password where the action needs one; without it such a
    // call would be refused at once.
    message.setInteractiveAuthorizationAllowed(true);
    const QDBusMessage reply = Bus::call(Bus::system(), message, timeoutMs);
    // Some errors arrive without text, so the method's name stands in and the failure never has an
    // empty message.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return Result::failure(reply.errorMessage().isEmpty() ? QStringLiteral("%1 failed").arg(method) : reply.errorMessage(),
                               std::nullopt, reply.errorName());
    return reply.arguments();
}

// A failed read gives an invalid QVariant, which callers then see as an empty path or false. The
// timeout is shorter than that of the operations, as reading a property needs no prompt.
QVariant property(const QString& path, const QString& interface, const QString& name)
{
    const auto reply = call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {interface, name},
                            10'000);
    if (!reply.ok() || reply.value().isEmpty())
        return {};
    return reply.value().first().value<QDBusVariant>().variant();
}

// The methods called here end in an a{sv} of options. It has to be passed even when empty, and as
// a map, or the signature would not match.
QVariantMap noOptions()
{
    return {};
}

QString kernelName(const QVariantMap& info)
{
    return info.value(QStringLiteral("DeviceIdentifier")).toString();
}

bool isMounted(const QVariantMap& info)
{
    return !info.value(QStringLiteral("MountPoint")).toString().isEmpty();
}

Result unknownDevice(const QString& identifier)
{
    return Result::failure(QStringLiteral("No such volume: %1").arg(identifier));
}

} // namespace

// Does not touch snapshot_ or the lock; its callers hold mutex_ and store the result.
ResultOf<LsblkSnapshot> LinuxDiskTool::readLsblk()
{
    RunOptions options;
    options.environment = {QStringLiteral("LC_ALL=C")};
    options.timeoutMs = 30'000;
    const CommandResult result = RunCommand(QStringLiteral("lsblk"),
                                            {QStringLiteral("--json"), QStringLiteral("--bytes"), QStringLiteral("--output-all")}, options);
    if (!result.started)
        return Result::failure(QStringLiteral("lsblk could not be started"));
    if (!result.succeeded())
        return Result::failure(QString::fromUtf8(result.errorOutput).trimmed(), result.exitCode);
    return translateLsblk(result.output);
}

LsblkSnapshot LinuxDiskTool::snapshot(bool refresh)
{
    // Held while lsblk runs, so a second thread waits for the first one's reading instead of
    // starting its own at the same time.
    QMutexLocker lock(&mutex_);
    if (refresh || !snapshot_.valid) {
        const auto read = readLsblk();
        // A failed read leaves the previous snapshot in place, so callers get older data rather
        // than none.
        if (read.ok())
            snapshot_ = read.value();
    }
    // Returned by value, so callers go through their copy after the lock is released.
    return snapshot_;
}

ResultOf<QVariantMap> LinuxDiskTool::listDisks()
{
    QMutexLocker lock(&mutex_);
    const auto read = readLsblk();
    // Always reads afresh and reports a failure to the caller, where snapshot() would quietly fall
    // back on older data.
    if (!read.ok())
        return Result(read);
    snapshot_ = read.value();
    return snapshot_.list;
}

QVariantMap LinuxDiskTool::diskInfo(const QString& deviceIdentifier)
{
    // A device found in the cached snapshot costs no process; one plugged in since then is found
    // by the second, fresh read.
    QVariantMap info = snapshot(false).infoByDevice.value(deviceIdentifier);
    if (info.isEmpty())
        info = snapshot(true).infoByDevice.value(deviceIdentifier);
    return info;
}

QVariantMap LinuxDiskTool::volumeInfoByName(const QString& volumeName)
{
    // The cached snapshot first, then a fresh one. The comparison is exact, including case, and of
    // several volumes with the same name the first in the table's order is returned.
    for (const bool refresh : {false, true}) {
        const LsblkSnapshot devices = snapshot(refresh);
        for (const QVariantMap& info : devices.infoByDevice)
            if (info.value(QStringLiteral("VolumeName")).toString() == volumeName)
                return info;
    }
    return {};
}

QVariantMap LinuxDiskTool::resolve(const QString& identifier)
{
    QString name = identifier;
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    // Many devices have no UUID and read as an empty string below, so an empty name would match
    // one of them at random.
    if (name.isEmpty())
        return {};
    for (const bool refresh : {false, true}) {
        const LsblkSnapshot devices = snapshot(refresh);
        // A device name is tried before the UUIDs. "/dev/sdb1" has lost its 5 leading characters
        // by now and is looked up as "sdb1".
        if (devices.infoByDevice.contains(name))
            return devices.infoByDevice.value(name);
        for (const QVariantMap& info : devices.infoByDevice)
            if (info.value(QStringLiteral("DiskUUID")).toString() == name
                || info.value(QStringLiteral("VolumeUUID")).toString() == name)
                return info;
    }
    return {};
}

Result LinuxDiskTool::mount(const QString& deviceIdentifier)
{
    const QVariantMap info = resolve(deviceIdentifier);
    if (info.isEmpty())
        return unknownDevice(deviceIdentifier);
    // The path comes from the resolved kernel name, not from the argument, so a UUID works here as
    // well as a device name.
    return call(blockObjectPath(kernelName(info)), kFilesystem, QStringLiteral("Mount"), {noOptions()});
}

Result LinuxDiskTool::unmount(const QString& deviceIdentifier)
{
    const QVariantMap info = resolve(deviceIdentifier);
    if (info.isEmpty())
        return unknownDevice(deviceIdentifier);
    // No force option is passed, so a volume in use makes the call fail and stays mounted.
    return call(blockObjectPath(kernelName(info)), kFilesystem, QStringLiteral("Unmount"), {noOptions()});
}

Result LinuxDiskTool::rename(const QString& identifier, const QString& newName)
{
    const QVariantMap info = resolve(identifier);
    if (info.isEmpty())
        return unknownDevice(identifier);
    return call(blockObjectPath(kernelName(info)), kFilesystem, QStringLiteral("SetLabel"), {newName, noOptions()});
}

// The checks come first: an unknown format word or device returns before anything is unmounted or
// written.
Result LinuxDiskTool::eraseVolume(const QString& typeWord, const QString& name, const QString& target)
{
    // Callers use the format names of macOS; these are the names UDisks2 takes. "MS-DOS FAT32"
    // becomes "vfat".
    static const QHash<QString, QString> types{
        {QStringLiteral("ExFAT"), QStringLiteral("exfat")},
        {QStringLiteral("MS-DOS FAT32"), QStringLiteral("vfat")},
        {QStringLiteral("Journaled HFS+"), QStringLiteral("hfsplus")},
    };
    const QString type = types.value(typeWord);
    if (type.isEmpty())
        return Result::failure(QStringLiteral("Unsupported file system: %1").arg(typeWord));
    const QVariantMap info = resolve(target);
    if (info.isEmpty())
        return unknownDevice(target);
    const QString path = blockObjectPath(kernelName(info));
    // A mounted file system cannot be erased; let go of it first.
    if (isMounted(info)) {
        const Result unmounted = call(path, kFilesystem, QStringLiteral("Unmount"), {noOptions()});
        // Formatting is not attempted if the unmount fails, for example because a file is still
        // open.
        if (!unmounted.ok())
            return unmounted;
    }
    const QVariantMap options{{QStringLiteral("label"), name},
                              {QStringLiteral("tear-down"), true},
                              {QStringLiteral("update-partition-type"), true}};
    // Has a timeout of an hour instead of five minutes, since a large or slow device can take long
    // to format.
    return call(path, kBlock, QStringLiteral("Format"), {type, options}, kFormatTimeoutMs);
}

Result LinuxDiskTool::eraseApfsVolume(const QString&, const QString&)
{
    return Result::failure(QStringLiteral("APFS volumes cannot be erased on this system"));
}

Result LinuxDiskTool::eject(const QString& identifier)
{
    const QVariantMap info = resolve(identifier);
    if (info.isEmpty())
        return unknownDevice(identifier);
    const QString blockPath = blockObjectPath(kernelName(info));
    // The block device names its drive by object path. D-Bus has no empty object path, so "/"
    // stands for no drive; a failed read gives an empty one. Both are refused next.
    const QString drive = property(blockPath, kBlock, QStringLiteral("Drive")).value<QDBusObjectPath>().path();
    if (drive.isEmpty() || drive == QLatin1String("/"))
        return Result::failure(QStringLiteral("%1 is not on a drive that can be ejected").arg(identifier));
    // Every mounted volume of the drive goes first, so nothing is cut off mid-write.
    const QString parent = info.value(QStringLiteral("ParentWholeDisk")).toString();
    // Partitions of one disk share their ParentWholeDisk: with sdb1 and sdb2 both mounted,
    // ejecting sdb1 unmounts both. The first failure stops the loop, and volumes already unmounted
    // stay so.
    for (const QVariantMap& other : snapshot(false).infoByDevice) {
        if (other.value(QStringLiteral("ParentWholeDisk")).toString() != parent || !isMounted(other))
            continue;
        const Result unmounted = call(blockObjectPath(kernelName(other)), kFilesystem, QStringLiteral("Unmount"), {noOptions()});
        if (!unmounted.ok())
            return unmounted;
    }
    const Result ejected = call(drive, kDrive, QStringLiteral("Eject"), {noOptions()});
    // The eject result counts only for a drive that cannot be powered off, or when this property
    // cannot be read. Otherwise the outcome of PowerOff is returned, even if the eject failed.
    if (!property(drive, kDrive, QStringLiteral("CanPowerOff")).toBool())
        return ejected;
    // Sticks often refuse a media eject but can be switched off, which is
    // what makes them safe to pull.
    return call(drive, kDrive, QStringLiteral("PowerOff"), {noOptions()});
}

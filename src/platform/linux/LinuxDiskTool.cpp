#include "platform/linux/LinuxDiskTool.h"

#include "platform/linux/Bus.h"
#include "platform/linux/UDisks.h"
#include "base/runner/Runner.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMutexLocker>
#include <QSet>

namespace {

using UDisks::kBlock;
using UDisks::kDrive;
using UDisks::kFilesystem;

constexpr int kCallTimeoutMs = 5 * 60'000; // a password prompt may be waiting
constexpr int kFormatTimeoutMs = 60 * 60'000;
constexpr int kQueryTimeoutMs = 10'000;

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

ResultOf<QList<QVariant>> call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments,
                               int timeoutMs = kCallTimeoutMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(UDisks::kService, path, interface, method);
    message.setArguments(arguments);
    message.setInteractiveAuthorizationAllowed(true);
    const QDBusMessage reply = Bus::call(Bus::system(), message, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return Result::failure(reply.errorMessage().isEmpty() ? QStringLiteral("%1 failed").arg(method) : reply.errorMessage(),
                               std::nullopt, reply.errorName());
    return reply.arguments();
}

QVariant property(const QString& path, const QString& interface, const QString& name)
{
    const auto reply = call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {interface, name},
                            kQueryTimeoutMs);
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

QString objectPath(const QVariant& value)
{
    return value.value<QDBusObjectPath>().path();
}

// The block object UDisks2 names for the device's node. Never looked up by
// label or UUID: sticks written from one image share both.
ResultOf<QString> blockOf(const DiskDevice& device)
{
    if (device.node.isEmpty())
        return Result::failure(QStringLiteral("The volume %1 has no device node").arg(device.identifier));
    const auto reply = call(UDisks::kManagerPath, UDisks::kManager, QStringLiteral("ResolveDevice"),
                            {QVariantMap{{QStringLiteral("path"), device.node}}, noOptions()}, kQueryTimeoutMs);
    if (!reply.ok())
        return Result(reply);
    QList<QDBusObjectPath> blocks;
    if (!reply.value().isEmpty())
        reply.value().first().value<QDBusArgument>() >> blocks;
    if (blocks.size() != 1)
        return Result::failure(QStringLiteral("No volume is at %1 any more").arg(device.node));
    return blocks.first().path();
}

bool isMounted(const QString& block)
{
    return !UDisks::mountPoints(property(block, kFilesystem, QStringLiteral("MountPoints"))).isEmpty();
}

ResultOf<ManagedObjects> managedObjects()
{
    const auto reply = call(UDisks::kRoot, QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"), {},
                            kQueryTimeoutMs);
    if (!reply.ok())
        return Result(reply);
    ManagedObjects objects;
    if (!reply.value().isEmpty())
        reply.value().first().value<QDBusArgument>() >> objects;
    return objects;
}

// The file systems that sit on the drive, directly or inside an unlocked
// encrypted volume of it, and are mounted.
ResultOf<QStringList> mountedOnDrive(const QString& drive)
{
    const ResultOf<ManagedObjects> objects = managedObjects();
    if (!objects)
        return Result(objects);
    QSet<QString> onDrive;
    for (auto it = objects.value().begin(); it != objects.value().end(); ++it)
        if (objectPath(it.value().value(kBlock).value(QStringLiteral("Drive"))) == drive)
            onDrive.insert(it.key().path());
    for (qsizetype before = -1; before != onDrive.size();) {
        before = onDrive.size();
        for (auto it = objects.value().begin(); it != objects.value().end(); ++it)
            if (onDrive.contains(objectPath(it.value().value(kBlock).value(QStringLiteral("CryptoBackingDevice")))))
                onDrive.insert(it.key().path());
    }
    QStringList mounted;
    for (auto it = objects.value().begin(); it != objects.value().end(); ++it)
        if (onDrive.contains(it.key().path())
            && !UDisks::mountPoints(it.value().value(kFilesystem).value(QStringLiteral("MountPoints"))).isEmpty())
            mounted << it.key().path();
    return mounted;
}

} // namespace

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
        return Result(result.outcome(QStringLiteral("lsblk")));
    return translateLsblk(result.output);
}

QVariantMap LinuxDiskTool::infoOf(const QString& deviceIdentifier, bool refresh)
{
    QMutexLocker lock(&mutex_);
    if (refresh || !haveSnapshot_) {
        const auto read = readLsblk();
        if (read.ok()) {
            snapshot_ = read.value();
            haveSnapshot_ = true;
        }
    }
    return snapshot_.infoByDevice.value(deviceIdentifier);
}

ResultOf<QVariantMap> LinuxDiskTool::listDisks()
{
    QMutexLocker lock(&mutex_);
    const auto read = readLsblk();
    if (!read.ok())
        return Result(read);
    snapshot_ = read.value();
    haveSnapshot_ = true;
    return snapshot_.list;
}

QVariantMap LinuxDiskTool::diskInfo(const QString& deviceIdentifier)
{
    const QVariantMap info = infoOf(deviceIdentifier, false);
    return info.isEmpty() ? infoOf(deviceIdentifier, true) : info;
}

QVariantMap LinuxDiskTool::volumeInfo(const DiskDevice& device)
{
    return diskInfo(device.identifier);
}

Result LinuxDiskTool::mount(const DiskDevice& device)
{
    const ResultOf<QString> block = blockOf(device);
    if (!block)
        return block;
    return call(block.value(), kFilesystem, QStringLiteral("Mount"), {noOptions()});
}

Result LinuxDiskTool::unmount(const DiskDevice& device)
{
    const ResultOf<QString> block = blockOf(device);
    if (!block)
        return block;
    return call(block.value(), kFilesystem, QStringLiteral("Unmount"), {noOptions()});
}

Result LinuxDiskTool::rename(const DiskDevice& device, const QString& newName)
{
    const ResultOf<QString> block = blockOf(device);
    if (!block)
        return block;
    return call(block.value(), kFilesystem, QStringLiteral("SetLabel"), {newName, noOptions()});
}

Result LinuxDiskTool::eraseVolume(const QString& typeWord, const QString& name, const DiskDevice& device, bool)
{
    static const QHash<QString, QString> types{
        {QStringLiteral("ExFAT"), QStringLiteral("exfat")},
        {QStringLiteral("MS-DOS FAT32"), QStringLiteral("vfat")},
        {QStringLiteral("Journaled HFS+"), QStringLiteral("hfsplus")},
    };
    const QString type = types.value(typeWord);
    if (type.isEmpty())
        return Result::failure(QStringLiteral("Unsupported file system: %1").arg(typeWord));
    const ResultOf<QString> block = blockOf(device);
    if (!block)
        return block;
    // A mounted file system cannot be erased; let go of it first.
    if (isMounted(block.value())) {
        const Result unmounted = call(block.value(), kFilesystem, QStringLiteral("Unmount"), {noOptions()});
        if (!unmounted.ok())
            return unmounted;
    }
    const QVariantMap options{{QStringLiteral("label"), name},
                              {QStringLiteral("tear-down"), true},
                              {QStringLiteral("update-partition-type"), true}};
    return call(block.value(), kBlock, QStringLiteral("Format"), {type, options}, kFormatTimeoutMs);
}

Result LinuxDiskTool::eraseApfsVolume(const QString&, const DiskDevice&)
{
    return Result::failure(QStringLiteral("APFS volumes cannot be erased on this system"));
}

Result LinuxDiskTool::eject(const DiskDevice& device)
{
    const ResultOf<QString> block = blockOf(device);
    if (!block)
        return block;
    const QString drive = objectPath(property(block.value(), kBlock, QStringLiteral("Drive")));
    if (drive.isEmpty() || drive == QLatin1String("/"))
        return Result::failure(QStringLiteral("%1 is not on a drive that can be ejected").arg(device.node));
    // Every mounted volume of the drive goes first, so nothing is cut off mid-write.
    const ResultOf<QStringList> mounted = mountedOnDrive(drive);
    if (!mounted)
        return mounted;
    for (const QString& other : mounted.value()) {
        const Result unmounted = call(other, kFilesystem, QStringLiteral("Unmount"), {noOptions()});
        if (!unmounted.ok())
            return unmounted;
    }
    const Result ejected = call(drive, kDrive, QStringLiteral("Eject"), {noOptions()});
    if (!property(drive, kDrive, QStringLiteral("CanPowerOff")).toBool())
        return ejected;
    // Sticks often refuse a media eject but can be switched off, which is
    // what makes them safe to pull.
    return call(drive, kDrive, QStringLiteral("PowerOff"), {noOptions()});
}

/*
 * Turns three D-Bus signals of UDisks2 into volumeMounted and volumeUnmounted, each carrying the
 * device node and, where known, the mount point. After start() has subscribed, everything runs
 * from the slots: a block device gaining or losing its file system interface, and a change of
 * MountPoints on an existing one. The device name comes from the D-Bus object path alone, so
 * nothing is asked back from the bus.
 */
#include "platform/linux/LinuxMountEvents.h"

#include "platform/linux/Bus.h"
#include "platform/linux/UDisks.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>

namespace {

using UDisks::kFilesystem;
using UDisks::kService;
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");

// /org/freedesktop/UDisks2/block_devices/sdb1 → /dev/sdb1 (with _XX unescaped).
QString deviceOf(const QString& objectPath)
{
    // The last path section is the escaped name: dm_2d0 gives "dm", then 0x2d which is "-", then
    // "0", so /dev/dm-0. Bytes are gathered before decoding because one UTF-8 character may be
    // spread over several escapes.
    const QString name = objectPath.section(QLatin1Char('/'), -1);
    QByteArray bytes;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == QLatin1Char('_') && i + 2 < name.size()) {
            bytes += static_cast<char>(name.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            bytes += name[i].toLatin1();
        }
    }
    return QStringLiteral("/dev/") + QString::fromUtf8(bytes);
}

QString objectPathArgument(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    return arguments.isEmpty() ? QString() : arguments.first().value<QDBusObjectPath>().path();
}

} // namespace

Result LinuxMountEvents::start()
{
    // A second call after a successful one must not subscribe again, or a slot could run twice for
    // one signal.
    if (started_)
        return {};
    QDBusConnection bus = Bus::system();
    if (!bus.isConnected())
        return Result::failure(QStringLiteral("The system bus is not reachable"));
    const QString root = UDisks::kRoot;
    const bool added = bus.connect(kService, root, kObjectManager, QStringLiteral("InterfacesAdded"), this,
                                   SLOT(interfacesAdded(QDBusMessage)));
    const bool removed = bus.connect(kService, root, kObjectManager, QStringLiteral("InterfacesRemoved"), this,
                                     SLOT(interfacesRemoved(QDBusMessage)));
    // The empty path matches signals from any object: a property change is sent by the block
    // device itself, not by the root. The slot therefore finds its device in message.path().
    const bool changed = bus.connect(kService, QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                                     QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QDBusMessage)));
    if (!added || !removed || !changed)
        return Result::failure(QStringLiteral("Could not listen to UDisks2"), std::nullopt, bus.lastError().name());
    started_ = true;
    return {};
}

void LinuxMountEvents::interfacesAdded(const QDBusMessage& message)
{
    const QString path = objectPathArgument(message);
    if (!path.contains(QLatin1String("/block_devices/")) || message.arguments().size() < 2)
        return;
    QMap<QString, QVariantMap> interfaces;
    message.arguments().at(1).value<QDBusArgument>() >> interfaces;
    if (!interfaces.contains(kFilesystem))
        return;
    // A file system that appears before it is mounted has no mount points; value(0) then gives an
    // empty mountPoint instead of reading past the end.
    const QStringList points = UDisks::mountPoints(interfaces.value(kFilesystem).value(QStringLiteral("MountPoints")));
    emit volumeMounted({{QStringLiteral("device"), deviceOf(path)}, {QStringLiteral("mountPoint"), points.value(0)}});
}

void LinuxMountEvents::interfacesRemoved(const QDBusMessage& message)
{
    const QString path = objectPathArgument(message);
    if (!path.contains(QLatin1String("/block_devices/")) || message.arguments().size() < 2)
        return;
    // Here the second argument is a plain list of interface names, without the properties that
    // interfacesAdded gets, so no mount point can be passed on.
    if (!message.arguments().at(1).toStringList().contains(kFilesystem))
        return;
    emit volumeUnmounted({{QStringLiteral("device"), deviceOf(path)}});
}

void LinuxMountEvents::propertiesChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2 || arguments.first().toString() != kFilesystem)
        return;
    QVariantMap changed;
    arguments.at(1).value<QDBusArgument>() >> changed;
    // Other properties of the file system change too; without this test they would look like an
    // empty list of mount points, and so like an unmount.
    if (!changed.contains(QStringLiteral("MountPoints")))
        return;
    const QStringList points = UDisks::mountPoints(changed.value(QStringLiteral("MountPoints")));
    const QVariantMap information{{QStringLiteral("device"), deviceOf(message.path())},
                                  {QStringLiteral("mountPoint"), points.value(0)}};
    if (points.isEmpty())
        emit volumeUnmounted(information);
    else
        emit volumeMounted(information);
}

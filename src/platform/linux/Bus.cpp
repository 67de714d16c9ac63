/*
 * Hands out D-Bus connections and makes blocking calls on them. system() and session() follow the
 * address in the environment if one is set and otherwise use Qt's shared connection.
 * nameHasOwner() goes through call(), so the rule about blocking threads holds for it too.
 */
#include "platform/linux/Bus.h"

#include "base/Dispatch.h"

#include <QDBusMessage>

namespace Bus {
namespace {

QDBusConnection connect(const char* variable, QDBusConnection::BusType type, const QString& prefix)
{
    const QString address = qEnvironmentVariable(variable);
    if (address.isEmpty())
        return type == QDBusConnection::SystemBus ? QDBusConnection::systemBus() : QDBusConnection::sessionBus();
    // The address is part of the connection name, so a changed variable leads to a new connection
    // instead of the one opened for the old address.
    const QString name = prefix + address;
    // Only looks the name up; when nothing is registered under it, the object is simply not
    // connected.
    QDBusConnection existing(name);
    if (existing.isConnected())
        return existing;
    return QDBusConnection::connectToBus(address, name);
}

} // namespace

QDBusConnection system()
{
    // An unset variable means the well-known system bus socket.
    return connect("DBUS_SYSTEM_BUS_ADDRESS", QDBusConnection::SystemBus, QStringLiteral("zelvorn-system:"));
}

QDBusConnection session()
{
    return connect("DBUS_SESSION_BUS_ADDRESS", QDBusConnection::SessionBus, QStringLiteral("zelvorn-session:"));
}

} // namespace Bus

namespace Bus {

QDBusMessage call(const QDBusConnection& bus, const QDBusMessage& message, int timeoutMs)
{
    // Checked only in builds with assertions on; elsewhere the call just blocks for up to
    // timeoutMs.
    Q_ASSERT_X(Dispatch::mayBlock(), "Bus::call", "a blocking bus call on the window's thread");
    return bus.call(message, QDBus::Block, timeoutMs);
}

bool nameHasOwner(const QDBusConnection& bus, const QString& name)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                          QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    message << name;
    // The bus daemon answers at once; anything slower is a stuck bus.
    const QDBusMessage reply = call(bus, message, 5000);
    // An error or timeout reply reads as no owner, and so does a reply without arguments, since
    // value(0) then gives an invalid variant.
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

} // namespace Bus

#include "platform/linux/Bus.h"

namespace Bus {
namespace {

QDBusConnection connect(const char* variable, QDBusConnection::BusType type, const QString& prefix)
{
    const QString address = qEnvironmentVariable(variable);
    if (address.isEmpty())
        return type == QDBusConnection::SystemBus ? QDBusConnection::systemBus() : QDBusConnection::sessionBus();
    const QString name = prefix + address;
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

#pragma once

#include <QDBusConnection>

// Connections to the buses named by DBUS_SYSTEM_BUS_ADDRESS and
// DBUS_SESSION_BUS_ADDRESS as they are now (Qt's own bus objects keep the
// first address they saw), so a test can point the program at a private bus.
namespace Bus {

QDBusConnection system();
QDBusConnection session();

} // namespace Bus

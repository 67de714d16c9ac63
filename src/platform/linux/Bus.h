#pragma once

#include <QDBusConnection>

// Connections to the buses named by DBUS_SYSTEM_BUS_ADDRESS and
// DBUS_SESSION_BUS_ADDRESS as they are now (Qt's own bus objects keep the
// first address they saw), so a test can point the program at a private bus.
namespace Bus {

QDBusConnection system();
QDBusConnection session();

// A method call that waits for its answer (or the timeout). Workers only:
// the window's thread never waits for a service.
QDBusMessage call(const QDBusConnection& bus, const QDBusMessage& message, int timeoutMs);

// Whether a service owns the name now. A plain call rather than the
// connection's interface object, so that it works from worker threads.
bool nameHasOwner(const QDBusConnection& bus, const QString& name);

// The session's screen saver: GNOME's own service, and the freedesktop one
// that KDE and most others offer (which also takes inhibitions).
namespace ScreenSaver {
inline const QString kGnomeService = QStringLiteral("org.gnome.ScreenSaver");
inline const QString kGnomePath = QStringLiteral("/org/gnome/ScreenSaver");
inline const QString kFreedesktopService = QStringLiteral("org.freedesktop.ScreenSaver");
inline const QString kFreedesktopPath = QStringLiteral("/org/freedesktop/ScreenSaver");
} // namespace ScreenSaver

} // namespace Bus

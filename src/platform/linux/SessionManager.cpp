#include "platform/linux/SessionManager.h"

#include "platform/linux/Bus.h"

#include <QDBusMessage>

namespace SessionManager {
namespace {

// The desktops' own names before GNOME's, which some of them also answer
// to without every one of its methods.
const Manager kManagers[] = {
    // Shutdown and Reboot bring up Cinnamon's end-session dialog.
    {"org.cinnamon.SessionManager", "/org/cinnamon/SessionManager", "org.cinnamon.SessionManager", "Shutdown", "Reboot", false, true, true, true},
    // MATE's dialog offers every way out at once, so its requests without
    // one, after our own question.
    {"org.mate.SessionManager", "/org/mate/SessionManager", "org.mate.SessionManager", "RequestShutdown", "RequestReboot", false, false, true, true},
    // LXQt ends its modules and powers off without asking anyone.
    {"org.lxqt.session", "/LXQtSession", "org.lxqt.session", "powerOff", "reboot", false, false, false, false},
    // KDE's and Xfce's calls act at once, without their dialogs.
    {"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logoutAndShutdown", "logoutAndReboot", false, false, true, true},
    {"org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager", "Shutdown", "Restart", true, false, true, true},
    // Shutdown and Reboot bring up GNOME's end-session dialog.
    {"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager", "Shutdown", "Reboot", false, true, true, true},
};

} // namespace

const Manager* running()
{
    const QDBusConnection bus = Bus::session();
    for (const Manager& manager : kManagers) {
        if (Bus::nameHasOwner(bus, QLatin1String(manager.service)))
            return &manager;
    }
    return nullptr;
}

const Manager* named(const QString& service)
{
    for (const Manager& manager : kManagers) {
        if (service == QLatin1String(manager.service))
            return &manager;
    }
    return nullptr;
}

Result end(const Manager& manager, Ending ending)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(manager.service), QLatin1String(manager.path), QLatin1String(manager.interface),
                                                       QLatin1String(ending == Ending::ShutDown ? manager.shutDown : manager.restart));
    // Only a session manager that is already running counts.
    call.setAutoStartService(false);
    if (manager.allowSaveArgument)
        call << true;
    if (!manager.answers) {
        // Sent as a call that wants no reply.
        if (Bus::session().send(call))
            return {};
        return Result::failure(QStringLiteral("%1 could not be reached").arg(QLatin1String(manager.service)));
    }
    const QDBusMessage reply = Bus::call(Bus::session(), call, 30'000);
    if (reply.type() != QDBusMessage::ErrorMessage)
        return {};
    return Result::failure(QStringLiteral("%1 refused: %2").arg(QLatin1String(manager.service), reply.errorMessage()), std::nullopt, reply.errorName());
}

} // namespace SessionManager

/*
 * Ends the session by trying each known desktop's session manager on the session bus. end() sends
 * one method call per row of kDesktops, in table order. A reply that is not an error stops the
 * search with success, an error that means nobody owns the service moves on to the next row, and
 * any other error is returned as a failure. An empty optional therefore means that no manager took
 * the request, which callers can tell apart from a refusal.
 */
#include "platform/linux/SessionManager.h"

#include "platform/linux/Bus.h"

#include <QDBusMessage>

namespace SessionManager {
namespace {

struct Desktop {
    const char* service;
    const char* path;
    const char* interface;
    const char* shutDown;
    const char* restart;
    // Xfce asks whether applications may save first.
    bool allowSaveArgument;
};

const Desktop kDesktops[] = {
    {"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager", "Shutdown", "Reboot", false},
    {"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logoutAndShutdown", "logoutAndReboot", false},
    {"org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager", "Shutdown", "Restart", true},
};

// Only these two names mean that the request reached no one, so the next desktop can be asked
// without ending the session twice. Any other error, NoReply included, counts as an answer and
// stops the search.
bool nobodyAnswered(const QDBusMessage& reply)
{
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") || name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

} // namespace

std::optional<Result> end(Ending ending)
{
    QDBusConnection bus = Bus::session();
    if (!bus.isConnected())
        return std::nullopt;
    for (const Desktop& desktop : kDesktops) {
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(desktop.service), QLatin1String(desktop.path), QLatin1String(desktop.interface),
                                                           QLatin1String(ending == Ending::ShutDown ? desktop.shutDown : desktop.restart));
        // Only a session manager that is already running counts.
        call.setAutoStartService(false);
        if (desktop.allowSaveArgument)
            call << true;
        const QDBusMessage reply = Bus::call(bus, call, 30'000);
        if (reply.type() != QDBusMessage::ErrorMessage)
            return Result();
        if (nobodyAnswered(reply))
            continue;
        return Result::failure(QStringLiteral("%1 refused: %2").arg(QLatin1String(desktop.service), reply.errorMessage()), std::nullopt, reply.errorName());
    }
    return std::nullopt;
}

} // namespace SessionManager

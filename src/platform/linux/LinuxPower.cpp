/*
 * Chooses how to sleep, restart or shut down, carries that out, and keeps the display awake
 * through the session's screen saver. route() decides first and tells in the Route who will act
 * and whether the user is asked; perform() then follows that Route without deciding anew. The two
 * display sleep methods are a pair joined by the id the screen saver hands out.
 */
#include "platform/linux/LinuxPower.h"

#include "platform/linux/Bus.h"
#include "platform/linux/SessionManager.h"
#include "base/Logging.h"

#include <QDBusMessage>
#include <QDBusReply>

namespace {

const QString& kScreenSaverService = Bus::ScreenSaver::kFreedesktopService;
const QString& kScreenSaverPath = Bus::ScreenSaver::kFreedesktopPath;

Result callLogind(const char* method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"), QLatin1String(method));
    // The one argument of these logind methods is "interactive": true lets polkit ask the user for
    // the right instead of refusing at once.
    call << true;
    const QDBusMessage reply = Bus::call(Bus::system(), call, 30'000);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return Result::failure(QStringLiteral("logind %1: %2").arg(QLatin1String(method), reply.errorMessage()), std::nullopt, reply.errorName());
    return {};
}

} // namespace

// An empty via in the result means logind. It stays empty for Sleep, and for the other actions
// when no session manager runs.
Power::Route LinuxPower::route(Action action)
{
    Route route;
    route.action = action;
    // Sleep ends nothing; only logind does it.
    if (action == Action::Sleep)
        return route;
    // logind ends every application at once; a session manager lets them
    // save or cancel, so it goes first.
    if (const SessionManager::Manager* manager = SessionManager::running()) {
        route.via = QLatin1String(manager->service);
        route.asksUser = manager->asksUser;
        route.applicationsMaySave = manager->applicationsMaySave;
    }
    return route;
}

Result LinuxPower::perform(const Route& route)
{
    if (!route.via.isEmpty()) {
        // The Route holds just the manager's name, so it is looked up again here, and the lookup
        // can fail although route() found one.
        const SessionManager::Manager* manager = SessionManager::named(route.via);
        if (!manager)
            return Result::failure(QStringLiteral("no session manager %1").arg(route.via)).warnIfFailed(lcPlatform(), "Session manager");
        // What the user agreed to, or what asks them itself: never logind
        // in its place.
        return SessionManager::end(*manager, route.action == Action::Restart ? SessionManager::Ending::Restart : SessionManager::Ending::ShutDown)
            .warnIfFailed(lcPlatform(), "Session manager");
    }
    // What is neither Sleep nor Restart becomes PowerOff, so a new Action needs its own case here.
    return callLogind(route.action == Action::Sleep ? "Suspend" : route.action == Action::Restart ? "Reboot" : "PowerOff")
        .warnIfFailed(lcPlatform(), "Power action");
}

ResultOf<quint32> LinuxPower::preventDisplaySleep(const QString& reason)
{
    // The service name serves as the interface name too, which is why it is passed twice.
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("Inhibit"));
    call << QStringLiteral("Zelvorn") << reason;
    const QDBusReply<quint32> reply = Bus::session().call(call);
    // Zero counts as a failure even in a valid reply, because releaseDisplaySleep() takes 0 to
    // mean that nothing is held and could not give such an id back.
    if (!reply.isValid() || reply.value() == 0) {
        Result failure = Result::failure(QStringLiteral("Screen saver inhibit failed: %1").arg(reply.error().message()), std::nullopt, reply.error().name());
        failure.warnIfFailed(lcPlatform(), "Keep awake");
        return failure;
    }
    return reply.value();
}

Result LinuxPower::releaseDisplaySleep(quint32 id)
{
    // Nothing is held under 0, so a caller may release without having inhibited before.
    if (id == 0)
        return {};
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("UnInhibit"));
    call << id;
    const QDBusMessage reply = Bus::session().call(call);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return Result::failure(QStringLiteral("Screen saver uninhibit failed: %1").arg(reply.errorMessage()), std::nullopt, reply.errorName())
            .warnIfFailed(lcPlatform(), "Keep awake");
    return {};
}

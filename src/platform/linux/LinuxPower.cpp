/*
 * Carries out power actions as D-Bus calls. Sleep goes straight to logind, while restart and
 * shutdown pass through endSession, which tries the session manager before logind. Keeping the
 * display awake is a pair of calls on the session bus, tied together by an id that the caller
 * holds. Failures are logged here and also returned.
 */
#include "platform/linux/LinuxPower.h"

#include "platform/linux/Bus.h"
#include "shell/Logging.h"

#include <QDBusMessage>
#include <QDBusReply>

namespace {

const QString& kScreenSaverService = Bus::ScreenSaver::kFreedesktopService;
const QString& kScreenSaverPath = Bus::ScreenSaver::kFreedesktopPath;

} // namespace

// Suspend, Reboot and PowerOff all take one boolean, so a single helper serves the three.
Result LinuxPower::callLogind(const char* method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"), QLatin1String(method));
    call << true;
    const QDBusMessage reply = Bus::call(Bus::system(), call, 30'000);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return Result::failure(QStringLiteral("logind %1: %2").arg(QLatin1String(method), reply.errorMessage()), std::nullopt, reply.errorName());
    return {};
}

// No value from SessionManager::end leads on to logind. Any Result, even a failed one, is final,
// so a refusal there is not followed by a forced reboot.
Result LinuxPower::endSession(SessionManager::Ending ending, const char* logindMethod)
{
    // logind ends every application at once; the session manager lets them
    // save or cancel, so it goes first.
    if (std::optional<Result> asked = SessionManager::end(ending))
        return asked->warnIfFailed(lcPlatform(), "Session manager");
    return callLogind(logindMethod).warnIfFailed(lcPlatform(), "Power action");
}

Result LinuxPower::sleep()
{
    return callLogind("Suspend").warnIfFailed(lcPlatform(), "Power action");
}

Result LinuxPower::restart()
{
    return endSession(SessionManager::Ending::Restart, "Reboot");
}

Result LinuxPower::shutDown()
{
    return endSession(SessionManager::Ending::ShutDown, "PowerOff");
}

// Returns the id that releaseDisplaySleep needs. Nothing here remembers it, so the caller must
// keep it.
ResultOf<quint32> LinuxPower::preventDisplaySleep(const QString& reason)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("Inhibit"));
    call << QStringLiteral("Zelvorn") << reason;
    const QDBusReply<quint32> reply = Bus::session().call(call);
    // An id of 0 is treated as a failure because releaseDisplaySleep takes 0 to mean that nothing
    // is held.
    if (!reply.isValid() || reply.value() == 0) {
        Result failure = Result::failure(QStringLiteral("Screen saver inhibit failed: %1").arg(reply.error().message()), std::nullopt, reply.error().name());
        failure.warnIfFailed(lcPlatform(), "Keep awake");
        return failure;
    }
    return reply.value();
}

Result LinuxPower::releaseDisplaySleep(quint32 id)
{
    // Lets callers release without checking whether they ever got an id.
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

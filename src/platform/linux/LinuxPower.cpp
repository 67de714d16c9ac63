#include "platform/linux/LinuxPower.h"

#include "platform/linux/Bus.h"
#include "shell/Logging.h"

#include <QDBusMessage>
#include <QDBusReply>

namespace {

const QString& kScreenSaverService = Bus::ScreenSaver::kFreedesktopService;
const QString& kScreenSaverPath = Bus::ScreenSaver::kFreedesktopPath;

} // namespace

ScriptResult LinuxPower::callLogind(const char* method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"), QLatin1String(method));
    call << true;
    const QDBusMessage reply = Bus::system().call(call, QDBus::Block, 30'000);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return {false, reply.errorName() + QStringLiteral(": ") + reply.errorMessage()};
    return {true, {}};
}

ScriptResult LinuxPower::sleep()
{
    return callLogind("Suspend");
}

ScriptResult LinuxPower::restart()
{
    return callLogind("Reboot");
}

ScriptResult LinuxPower::shutDown()
{
    return callLogind("PowerOff");
}

quint32 LinuxPower::preventDisplaySleep(const QString& reason)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("Inhibit"));
    call << QStringLiteral("Zelvorn") << reason;
    const QDBusReply<quint32> reply = Bus::session().call(call);
    if (!reply.isValid()) {
        qCWarning(lcPlatform).noquote() << "Screen saver inhibit failed:" << reply.error().message();
        return 0;
    }
    return reply.value();
}

void LinuxPower::releaseDisplaySleep(quint32 id)
{
    if (id == 0)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("UnInhibit"));
    call << id;
    const QDBusMessage reply = Bus::session().call(call);
    if (reply.type() == QDBusMessage::ErrorMessage)
        qCWarning(lcPlatform).noquote() << "Screen saver uninhibit failed:" << reply.errorMessage();
}

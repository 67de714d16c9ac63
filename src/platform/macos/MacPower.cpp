#include "platform/macos/MacPower.h"

#include "platform/Platform.h"
#include "platform/ScriptHost.h"
#include "shell/Logging.h"

#include <QProcess>

namespace {

ScriptResult finder(Platform& platform, const char* command)
{
    const Result result = platform.scriptHost().runScriptSource(QStringLiteral("tell application \"Finder\" to %1").arg(QLatin1String(command)));
    return {result.ok(), result.message()};
}

} // namespace

MacPower::MacPower(Platform& platform) : platform_(platform) {}

MacPower::~MacPower()
{
    for (QProcess* process : std::as_const(holders_)) {
        process->kill();
        process->waitForFinished(1000);
        delete process;
    }
}

ScriptResult MacPower::sleep()
{
    return finder(platform_, "sleep");
}

ScriptResult MacPower::restart()
{
    return finder(platform_, "restart");
}

ScriptResult MacPower::shutDown()
{
    return finder(platform_, "shut down");
}

quint32 MacPower::preventDisplaySleep(const QString&)
{
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(platform_.toolPath(QStringLiteral("/usr/bin/caffeinate")), {QStringLiteral("-d")});
    if (!process->waitForStarted()) {
        qCWarning(lcPlatform).noquote() << "caffeinate could not be started";
        delete process;
        return 0;
    }
    std::lock_guard lock(mutex_);
    const quint32 id = nextId_++;
    holders_.insert(id, process);
    return id;
}

void MacPower::releaseDisplaySleep(quint32 id)
{
    QProcess* process = nullptr;
    {
        std::lock_guard lock(mutex_);
        process = holders_.take(id);
    }
    if (!process)
        return;
    process->terminate();
    if (!process->waitForFinished(2000))
        process->kill();
    process->waitForFinished(1000);
    delete process;
}

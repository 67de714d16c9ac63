#include "platform/macos/MacPower.h"

#include "platform/Platform.h"
#include "platform/ScriptHost.h"
#include "base/Logging.h"

#include <QProcess>

namespace {

Result finder(Platform& platform, const char* command)
{
    Result result = platform.scriptHost().runScriptSource(QStringLiteral("tell application \"Finder\" to %1").arg(QLatin1String(command)));
    // The script host's error information, as it gave it.
    result.warnIfFailed(lcPlatform(), "Power action");
    return result;
}

} // namespace

MacPower::MacPower(Platform& platform) : platform_(platform) {}

// Children still held are killed here so that none keeps the display awake after this object. The
// mutex is not taken, so no other call may be running.
MacPower::~MacPower()
{
    for (QProcess* process : std::as_const(holders_)) {
        process->kill();
        process->waitForFinished(1000);
        delete process;
    }
}

Power::Route MacPower::route(Action action)
{
    // Finder acts without a confirmation of its own; it asks applications
    // to quit, and they may save or refuse.
    Route route;
    route.action = action;
    route.applicationsMaySave = true;
    return route;
}

Result MacPower::perform(const Route& route)
{
    switch (route.action) {
    case Action::Sleep:
        return finder(platform_, "sleep");
    case Action::Restart:
        return finder(platform_, "restart");
    case Action::ShutDown:
        break;
    }
    return finder(platform_, "shut down");
}

ResultOf<quint32> MacPower::preventDisplaySleep(const QString&)
{
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(platform_.toolPath(QStringLiteral("/usr/bin/caffeinate")), {QStringLiteral("-d")});
    if (!process->waitForStarted()) {
        delete process;
        return Result::failure(QStringLiteral("caffeinate could not be started")).warnIfFailed(lcPlatform(), "Keep awake");
    }
    // Only a child that has started gets an id, so a failed start uses up no number.
    std::lock_guard lock(mutex_);
    const quint32 id = nextId_++;
    holders_.insert(id, process);
    return id;
}

Result MacPower::releaseDisplaySleep(quint32 id)
{
    QProcess* process = nullptr;
    {
        // Taking the entry out under the lock gives the process to one caller only; the waits
        // below then run without blocking other holds.
        std::lock_guard lock(mutex_);
        process = holders_.take(id);
    }
    // An unknown or already released id counts as success, so releasing twice is harmless.
    if (!process)
        return {};
    process->terminate();
    if (!process->waitForFinished(2000))
        process->kill();
    process->waitForFinished(1000);
    delete process;
    return {};
}

/*
 * Sends power and workspace requests to their service's queue and reports the outcome in the
 * window that asked. The public functions differ in the work, the failure note and an optional
 * success callback, and all of them go through run(). The origin widget is both the guard for the
 * callback and the place where the note appears.
 */
#include "statuspanel/SystemActions.h"

#include "platform/Platform.h"
#include "platform/Power.h"
#include "shell/Dispatch.h"
#include "ui/TransientNote.h"

#include <QWidget>

namespace SystemActions {
namespace {

Result perform(PowerAction action)
{
    Power& power = Platform::current().power();
    switch (action) {
    case PowerAction::Sleep:
        return power.sleep();
    case PowerAction::Restart:
        return power.restart();
    case PowerAction::ShutDown:
        break;
    }
    // ShutDown leaves the switch by break, so every path returns a Result.
    return power.shutDown();
}

// Runs work on the queue; a failure (the platform has logged it) becomes a
// note in origin's window.
template <class Work>
void run(const QString& service, QWidget* origin, Work work, QString note, std::function<void()> succeeded = {})
{
    // The note and the success callback are captured by value, because run() has returned by the
    // time the result arrives.
    Dispatch::onResult(Dispatch::queue(service), origin, std::move(work), [origin, note, succeeded](const Result& result) {
        if (!result)
            TransientNote::show(origin, note);
        else if (succeeded)
            succeeded();
    });
}

} // namespace

QString failureNote(PowerAction action)
{
    switch (action) {
    case PowerAction::Sleep:
        return QStringLiteral("无法睡眠：系统拒绝了请求。");
    case PowerAction::Restart:
        return QStringLiteral("无法重启：系统拒绝了请求。");
    case PowerAction::ShutDown:
        break;
    }
    return QStringLiteral("无法关机：系统拒绝了请求。");
}

QString settingsFailureNote()
{
    return QStringLiteral("未找到系统设置工具。");
}

QString openFailureNote()
{
    return QStringLiteral("无法打开：没有可用的打开方式。");
}

void power(QWidget* origin, PowerAction action)
{
    run(QStringLiteral("power"), origin, [action] { return perform(action); }, failureNote(action));
}

void openSettings(QWidget* origin, Workspace::SettingsPage page, std::function<void()> opened)
{
    // The failure note is chosen before the work is queued, so the worker touches no user
    // interface.
    run(QStringLiteral("workspace"), origin, [page] { return Platform::current().workspace().openSystemSettings(page); }, settingsFailureNote(),
        std::move(opened));
}

void openURL(QWidget* origin, const QUrl& url)
{
    run(QStringLiteral("workspace"), origin, [url] { return Platform::current().workspace().openURL(url); }, openFailureNote());
}

} // namespace SystemActions

/*
 * Carries out the system actions clicked in a window: the blocking request goes to a named queue,
 * and its outcome comes back to a handler tied to the origin widget. Opening the settings or a
 * page is one such trip. A power action takes two on the "power" queue: the first finds the route,
 * and the second performs it, with a question in between where the route asks for one. A failed
 * request ends as a short note in origin's window.
 */
#include "statuspanel/SystemActions.h"

#include "statuspanel/SystemRequests.h"
#include "base/Dispatch.h"
#include "ui/ConfirmViewController.h"
#include "ui/TransientNote.h"

#include <QCoreApplication>
#include <QWidget>

namespace SystemActions {
namespace {

// Runs work on the queue; a failure (the platform has logged it) becomes a
// note in origin's window.
template <class Work>
void run(const QString& service, QWidget* origin, Work work, QString note, std::function<void()> succeeded = {})
{
    // The note is made before the work starts and travels with the handler, so the user sees this
    // fixed text and not the Result's own message. succeeded is tested before it is called,
    // because calling an empty std::function throws.
    Dispatch::onResult(Dispatch::queue(service), origin, std::move(work), [origin, note, succeeded](const Result& result) {
        if (!result)
            TransientNote::show(origin, note);
        else if (succeeded)
            succeeded();
    });
}

} // namespace

// Sleep has one fixed text. The other two join a sentence about open applications to one about
// what follows: a restart with applicationsMaySave set says that the applications will ask to
// save, then that the computer restarts, under the button "重启".
PowerQuestion powerQuestion(const Power::Route& route)
{
    if (route.action == PowerAction::Sleep)
        return {QCoreApplication::translate("SystemActions", "要进入睡眠吗？"), QCoreApplication::translate("SystemActions", "电脑将进入睡眠。应用程序保持打开，唤醒后可以接着工作。"), QCoreApplication::translate("SystemActions", "睡眠")};
    const bool restart = route.action == PowerAction::Restart;
    const QString then = restart ? QCoreApplication::translate("SystemActions", "电脑随后重新启动。") : QCoreApplication::translate("SystemActions", "电脑随后关机。");
    // Ends in a comma because `then` completes the sentence; translations of the two halves must
    // still join up.
    const QString applications = route.applicationsMaySave ? QCoreApplication::translate("SystemActions", "正在运行的应用程序会先请你存储工作，")
                                                           : QCoreApplication::translate("SystemActions", "所有应用程序将立即退出，未存储的工作会丢失，");
    return {restart ? QCoreApplication::translate("SystemActions", "要重新启动吗？") : QCoreApplication::translate("SystemActions", "要关机吗？"), applications + then,
            restart ? QCoreApplication::translate("SystemActions", "重启") : QCoreApplication::translate("SystemActions", "关机")};
}

QString failureNote(PowerAction action)
{
    switch (action) {
    case PowerAction::Sleep:
        return QCoreApplication::translate("SystemActions", "无法睡眠：系统拒绝了请求。");
    case PowerAction::Restart:
        return QCoreApplication::translate("SystemActions", "无法重启：系统拒绝了请求。");
    // Leaves the switch for the return at the end, which also gives a text for a value outside the
    // enumerators. With no default label, a compiler that checks enum switches can point out an
    // action added later.
    case PowerAction::ShutDown:
        break;
    }
    return QCoreApplication::translate("SystemActions", "无法关机：系统拒绝了请求。");
}

QString settingsFailureNote()
{
    return QCoreApplication::translate("SystemActions", "未找到系统设置工具。");
}

QString openFailureNote()
{
    return QCoreApplication::translate("SystemActions", "无法打开：没有可用的打开方式。");
}

void power(QWidget* origin, PowerAction action, const Question& ask)
{
    // The route has to come back first, since it decides whether a question is due and what it
    // says. ask is copied into the handler, which may run after the caller's reference has gone.
    Dispatch::onResult(Dispatch::queue(QStringLiteral("power")), origin, [action] { return SystemRequests::powerRoute(action); },
                       [origin, ask](const Power::Route& route) {
                           // A second click while one question is up asks nothing more.
                           static bool asking = false;
                           // asksUser means that this program has to ask. Where it is false, no
                           // dialog is shown and the action is performed at once.
                           if (!route.asksUser) {
                               if (asking)
                                   return;
                               const PowerQuestion texts = powerQuestion(route);
                               ConfirmViewController question(texts.title, texts.message, texts.actionTitle);
                               // Another route can arrive here while the answer is awaited. The
                               // static flag is shared by the calls from all windows, and it is
                               // cleared before the answer is judged, so a cancelled question lets
                               // the next click ask again.
                               asking = true;
                               const bool act = ask ? ask(question) : question.runModal(origin);
                               asking = false;
                               if (!act)
                                   return;
                           }
                           // Performs a copy of the very route the question described, so the
                           // action cannot differ from what the user agreed to.
                           run(QStringLiteral("power"), origin, [route] { return SystemRequests::performPower(route); },
                               failureNote(route.action));
                       });
}

void openSettings(QWidget* origin, Workspace::SettingsPage page, std::function<void()> opened)
{
    // opened runs only on success; a failure shows the note instead.
    run(QStringLiteral("workspace"), origin, [page] { return SystemRequests::openSystemSettings(page); }, settingsFailureNote(),
        std::move(opened));
}

void openURL(QWidget* origin, const QUrl& url)
{
    // No success handler is given, so a page that opens leaves no further trace here.
    run(QStringLiteral("workspace"), origin, [url] { return SystemRequests::openURL(url); }, openFailureNote());
}

} // namespace SystemActions

// Sleep, restart and shut down from the tray panel: which desktops confirm
// the action themselves, where the program asks first, and which call
// follows the answer. Every service is a mock on a private bus.
#include "statuspanel/StatusView.h"
#include "statuspanel/SystemActions.h"
#include "support/DBusMock.h"
#include "support/Sandbox.h"
#include "ui/ConfirmViewController.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What a mock needs to pose as one desktop's session manager. The signature is the D-Bus input
// signature given to both methods: empty for a call without arguments, "b" for one boolean.
struct Manager {
    const char* service;
    const char* path;
    const char* interface;
    const char* shutDown;
    const char* restart;
    const char* signature;
};

const Manager kGnome{"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager", "Shutdown", "Reboot", ""};
const Manager kCinnamon{"org.cinnamon.SessionManager", "/org/cinnamon/SessionManager", "org.cinnamon.SessionManager", "Shutdown", "Reboot", ""};
const Manager kKde{"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logoutAndShutdown", "logoutAndReboot", ""};
// The interface has a dot more than the bus name, so neither can be derived from the other. The
// expected call strings are built from the bus name.
const Manager kXfce{"org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager", "Shutdown", "Restart", "b"};
const Manager kMate{"org.mate.SessionManager", "/org/mate/SessionManager", "org.mate.SessionManager", "RequestShutdown", "RequestReboot", ""};
const Manager kLxqt{"org.lxqt.session", "/LXQtSession", "org.lxqt.session", "powerOff", "reboot", ""};

const QString kLogind = QStringLiteral("/org/freedesktop/login1");

using Action = SystemActions::PowerAction;

// The question's texts, copied inside the callback so that the later checks don't depend on the
// controller still existing.
struct Asked {
    QString title;
    QString message;
    QString actionTitle;
};

// Every call of every service, as "<service> <method> <arguments>".
class Desktop {
public:
    // Registers both methods of each manager, so that a press which picks the wrong one is
    // recorded and shows up in calls().
    explicit Desktop(const QList<const Manager*>& running)
    {
        for (const Manager* manager : running) {
            auto mock = std::make_unique<DBusMock>(session, QLatin1String(manager->service), QLatin1String(manager->path), QLatin1String(manager->interface));
            for (const char* method : {manager->shutDown, manager->restart})
                mock->addMethod(QLatin1String(manager->path), QLatin1String(manager->interface), QLatin1String(method), QLatin1String(manager->signature),
                                QString(), QString());
            managers.emplace_back(manager, std::move(mock));
        }
    }

    // Lists logind's calls first and then each manager's, so the order between services says
    // nothing about time. A stray call to any of the mocks still lengthens the list and fails a
    // comparison with a single expected call.
    QStringList calls()
    {
        QStringList result;
        for (const DBusMock::Call& call : logind.calls(kLogind))
            result << describe("logind", call);
        for (auto& [manager, mock] : managers) {
            for (const DBusMock::Call& call : mock->calls(QLatin1String(manager->path)))
                result << describe(manager->service, call);
        }
        return result;
    }

    bool running() const
    {
        bool all = logind.isRunning();
        for (const auto& entry : managers)
            all = all && entry.second->isRunning();
        return all;
    }

    // Order matters here: the buses need the sandbox and the mocks need a bus. Destruction runs
    // the other way, so the mocks go before their buses and the sandbox goes last.
    Sandbox sandbox;
    PrivateBus system{sandbox, PrivateBus::Kind::System};
    PrivateBus session{sandbox, PrivateBus::Kind::Session};
    DBusMock logind{system, QStringLiteral("logind")};
    std::vector<std::pair<const Manager*, std::unique_ptr<DBusMock>>> managers;

private:
    // A boolean argument prints as true or false, giving "logind Suspend(true)"; no arguments give
    // empty brackets, as in "org.gnome.SessionManager Shutdown()". The three-string arg()
    // substitutes in one pass, so a percent sign in an argument is not expanded again.
    static QString describe(const char* service, const DBusMock::Call& call)
    {
        QStringList arguments;
        for (const QVariant& argument : call.arguments)
            arguments << argument.toString();
        return QStringLiteral("%1 %2(%3)").arg(QLatin1String(service), call.method, arguments.join(QLatin1Char(',')));
    }
};

// There is no default label, so a compiler that checks enum switches can point out an action added
// later.
void press(StatusView& view, Action action)
{
    switch (action) {
    case Action::Sleep:
        view.sleepButtonAction();
        return;
    case Action::Restart:
        view.restartButtonAction();
        return;
    case Action::ShutDown:
        view.shutdownButtonAction();
        return;
    }
}

// Runs each case on its own private buses, once agreeing and once cancelling. Agreement must lead
// to exactly the one listed call, and cancelling to none on any service.
TEST(PowerActionsTest, AskedFirstWhereTheDesktopDoesNotAskAndOnlyWhatWasAgreedIsCalled)
{
    struct Case {
        const char* label;
        QList<const Manager*> running;
        Action action;
        // The program's own question comes first, and what it warns of.
        bool asked;
        // Compared with the message only where asked is true; the false on the GNOME and Cinnamon
        // rows says nothing about those desktops' own dialogs.
        bool warnsOfLoss;
        QString call;
    };
    // An empty list leaves logind as the only service. In the last row two managers are on the
    // session bus at once, and a call to GNOME's would change the recorded list and fail the case.
    const Case cases[] = {
        {"no session manager: logind ends everything", {}, Action::ShutDown, true, true, QStringLiteral("logind PowerOff(true)")},
        {"no session manager, restart", {}, Action::Restart, true, true, QStringLiteral("logind Reboot(true)")},
        {"sleep is always logind's", {&kGnome}, Action::Sleep, true, false, QStringLiteral("logind Suspend(true)")},
        {"GNOME shows its own dialog", {&kGnome}, Action::ShutDown, false, false, QStringLiteral("org.gnome.SessionManager Shutdown()")},
        {"GNOME, restart", {&kGnome}, Action::Restart, false, false, QStringLiteral("org.gnome.SessionManager Reboot()")},
        {"Cinnamon shows its own dialog", {&kCinnamon}, Action::Restart, false, false, QStringLiteral("org.cinnamon.SessionManager Reboot()")},
        {"KDE's call does not ask", {&kKde}, Action::ShutDown, true, false, QStringLiteral("org.kde.Shutdown logoutAndShutdown()")},
        {"Xfce's call does not ask", {&kXfce}, Action::Restart, true, false, QStringLiteral("org.xfce.SessionManager Restart(true)")},
        {"MATE's request without its dialog", {&kMate}, Action::ShutDown, true, false, QStringLiteral("org.mate.SessionManager RequestShutdown()")},
        {"MATE, restart", {&kMate}, Action::Restart, true, false, QStringLiteral("org.mate.SessionManager RequestReboot()")},
        {"LXQt ends its applications", {&kLxqt}, Action::ShutDown, true, true, QStringLiteral("org.lxqt.session powerOff()")},
        {"LXQt, restart", {&kLxqt}, Action::Restart, true, true, QStringLiteral("org.lxqt.session reboot()")},
        {"the desktop's own manager before GNOME's name", {&kMate, &kGnome}, Action::Restart, true, false,
         QStringLiteral("org.mate.SessionManager RequestReboot()")},
    };
    for (const Case& c : cases) {
        for (const bool agree : {true, false}) {
            // Without a question of the program's own there is nothing to cancel, so such a case
            // runs only once.
            if (!c.asked && !agree)
                continue;
            const std::string label = std::string(c.label) + (agree ? ", agreed" : ", cancelled");
            // Built anew for each answer, so calls recorded in one pass can't be counted in the
            // next.
            Desktop desktop(c.running);
            ASSERT_TRUE(desktop.running()) << label;
            StatusView view;
            QList<Asked> questions;
            // Takes the place of the user: notes what was asked, then returns the answer for this
            // pass.
            view.setPowerQuestion([&](ConfirmViewController& question) {
                questions << Asked{question.title(), question.message(), question.actionTitle()};
                return agree;
            });
            press(view, c.action);
            if (agree) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !desktop.calls().isEmpty(); }, 10'000)) << label;
            } else {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !questions.isEmpty(); }, 10'000)) << label;
                // A call that must not come can't be waited for, so once the question has been
                // answered with no, a late call gets 300 ms to show itself.
                QTest::qWait(300);
            }
            EXPECT_EQ(desktop.calls(), agree ? QStringList{c.call} : QStringList()) << label;
            // An assertion rather than an expectation, because first() below must not run on an
            // empty list.
            ASSERT_EQ(questions.size(), c.asked ? 1 : 0) << label;
            if (!c.asked)
                continue;
            const Asked& asked = questions.first();
            const QString verb = c.action == Action::Sleep ? QStringLiteral("睡眠") : c.action == Action::Restart ? QStringLiteral("重启") : QStringLiteral("关机");
            EXPECT_EQ(asked.actionTitle, verb) << label;
            EXPECT_TRUE(asked.title.endsWith(QStringLiteral("吗？"))) << label << ' ' << asked.title.toStdString();
            // Compares both ways: the loss warning must be present where it is expected and absent
            // where it is not, as for sleep.
            EXPECT_EQ(asked.message.contains(QStringLiteral("未存储的工作会丢失")), c.warnsOfLoss) << label << ' ' << asked.message.toStdString();
        }
    }
}

} // namespace

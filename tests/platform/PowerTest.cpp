#include "platform/Platform.h"
#include "platform/Power.h"
#include "support/DBusMock.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

namespace {

const QString kLogin = QStringLiteral("/org/freedesktop/login1");

// Reduces recorded calls to their method names, in call order, so that a whole list can be
// compared at once and an extra call shows up as a failure.
QStringList methods(const QList<DBusMock::Call>& calls)
{
    QStringList names;
    for (const DBusMock::Call& call : calls)
        names << call.method;
    return names;
}

// logind on a private system bus and an empty private session bus, so no
// request can reach the machine's own session manager or logind.
class LinuxPowerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(logind.isRunning()); }

    // The order of these members matters: the buses need the sandbox and the mock needs the system
    // bus. They are built from top to bottom and destroyed in reverse.
    Sandbox sandbox;
    PrivateBus system{sandbox, PrivateBus::Kind::System};
    PrivateBus session{sandbox, PrivateBus::Kind::Session};
    DBusMock logind{system, QStringLiteral("logind")};
};

// Where each action goes is the tray panel's test (PowerActionsTest); here
// what comes back when the service says no.
TEST_F(LinuxPowerTest, ARefusalIsReportedAndNeverForcedThroughLogind)
{
    const QString path = QStringLiteral("/org/gnome/SessionManager");
    const QString iface = QStringLiteral("org.gnome.SessionManager");
    // Owning this name on the session bus is what makes route() choose GNOME for shutting down;
    // without it the first expectation below would not hold.
    DBusMock manager(session, iface, path, iface);
    ASSERT_TRUE(manager.isRunning());
    // The last argument is Python code that the mock runs for the call. Raising a D-Bus exception
    // there gives the caller a named error, which must come through unchanged in errorName().
    manager.addMethod(path, iface, QStringLiteral("Shutdown"), QString(), QString(),
                      QStringLiteral("raise dbus.exceptions.DBusException('Not now', name='org.gnome.SessionManager.NotInRunning')"));
    logind.addMethod(kLogin, QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Suspend"), QStringLiteral("b"), QString(),
                     QStringLiteral("raise dbus.exceptions.DBusException('Access denied', name='org.freedesktop.DBus.Error.AccessDenied')"));

    Power& power = Platform::current().power();
    const Power::Route route = power.route(Power::Action::ShutDown);
    EXPECT_EQ(route.via, iface);
    EXPECT_TRUE(route.asksUser);
    const Result shutDown = power.perform(route);
    EXPECT_FALSE(shutDown);
    EXPECT_EQ(shutDown.errorName(), QStringLiteral("org.gnome.SessionManager.NotInRunning"));
    const Result sleep = power.perform(power.route(Power::Action::Sleep));
    EXPECT_FALSE(sleep);
    EXPECT_EQ(sleep.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    EXPECT_TRUE(sleep.describe().contains(QStringLiteral("Access denied"))) << sleep.describe().toStdString();
    // The list must hold Suspend and nothing else. Sleep goes to logind by its own route, while
    // the refused shutdown must not have left a PowerOff call there.
    EXPECT_EQ(methods(logind.calls(kLogin)), QStringList{QStringLiteral("Suspend")});
}

TEST_F(LinuxPowerTest, AManagerThatLeftIsNotReplacedByLogind)
{
    // Asked about GNOME's way, which went before the answer came.
    Power::Route route;
    route.action = Power::Action::Restart;
    route.via = QStringLiteral("org.gnome.SessionManager");
    EXPECT_FALSE(Platform::current().power().perform(route));
    EXPECT_TRUE(logind.calls(kLogin).isEmpty());
}

// Both buses run but nobody owns a service on them, so the requests have nowhere to go and must
// come back as failures, not as silent successes.
TEST(LinuxPowerNoServiceTest, NoLogindIsAFailure)
{
    Sandbox sandbox;
    PrivateBus system(sandbox, PrivateBus::Kind::System);
    PrivateBus session(sandbox, PrivateBus::Kind::Session);
    Power& power = Platform::current().power();
    EXPECT_FALSE(power.perform(power.route(Power::Action::Sleep)));
    EXPECT_FALSE(power.perform(power.route(Power::Action::ShutDown)));
}

TEST(LinuxKeepAwakeTest, HoldsAScreenSaverCookie)
{
    Sandbox sandbox;
    PrivateBus session(sandbox, PrivateBus::Kind::Session);
    DBusMock saver(session, QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                   QStringLiteral("org.freedesktop.ScreenSaver"));
    ASSERT_TRUE(saver.isRunning());
    const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
    const QString iface = QStringLiteral("org.freedesktop.ScreenSaver");
    // The signatures say that Inhibit takes two strings and returns an unsigned number. The mock's
    // answer of 42 must come back as the cookie and go out again in UnInhibit.
    saver.addMethod(path, iface, QStringLiteral("Inhibit"), QStringLiteral("ss"), QStringLiteral("u"), QStringLiteral("ret = 42"));
    saver.addMethod(path, iface, QStringLiteral("UnInhibit"), QStringLiteral("u"), QString(), QString());

    Power& power = Platform::current().power();
    const ResultOf<quint32> cookie = power.preventDisplaySleep(QStringLiteral("Keep awake"));
    ASSERT_TRUE(cookie);
    EXPECT_EQ(cookie.value(), 42u);
    EXPECT_TRUE(power.releaseDisplaySleep(cookie.value()));
    // Cookie 0 means that nothing is held: releasing it succeeds without a call, which is why only
    // two calls are expected below.
    EXPECT_TRUE(power.releaseDisplaySleep(0));
    const QList<DBusMock::Call> calls = saver.calls(path);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].method, QStringLiteral("Inhibit"));
    EXPECT_EQ(calls[0].arguments, (QVariantList{QStringLiteral("Zelvorn"), QStringLiteral("Keep awake")}));
    EXPECT_EQ(calls[1].method, QStringLiteral("UnInhibit"));
    EXPECT_EQ(calls[1].arguments.value(0).toUInt(), 42u);
}

TEST(LinuxKeepAwakeTest, NoScreenSaverIsAFailure)
{
    Sandbox sandbox;
    PrivateBus session(sandbox, PrivateBus::Kind::Session);
    const ResultOf<quint32> cookie = Platform::current().power().preventDisplaySleep(QStringLiteral("Keep awake"));
    EXPECT_FALSE(cookie);
    // A failure must carry an error name, so that the caller can tell what went wrong.
    EXPECT_FALSE(cookie.errorName().isEmpty());
}

TEST(MacPowerTest, FinderScriptsAndCaffeinate)
{
    Sandbox sandbox(QStringLiteral("macos"));
    sandbox.useStandins({QStringLiteral("/usr/bin/osascript")});
    // The script notes its arguments and then becomes a sleep of 30 seconds. With exec the process
    // keeps the id it was started with and stays alive, as a held keep-awake has to.
    sandbox.writeFile(QStringLiteral("toolroot/usr/bin/caffeinate"), "#!/bin/sh\necho \"caffeinate $*\" >> \"$STANDIN_LOG\"\nexec sleep 30\n");
    // The file was written as plain data and needs the execute permission before it can be
    // started.
    QFile::setPermissions(sandbox.path(QStringLiteral("toolroot/usr/bin/caffeinate")), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    Power& power = Platform::current().power();
    for (Power::Action action : {Power::Action::Sleep, Power::Action::Restart, Power::Action::ShutDown}) {
        const Power::Route route = power.route(action);
        EXPECT_FALSE(route.asksUser) << "Finder asks nothing first";
        power.perform(route);
    }
    QStringList sources;
    // Takes the second entry of each recorded call, the script text; value() gives an empty string
    // if it is missing, so the comparison fails instead of the access.
    for (const QStringList& call : sandbox.callsOf(QStringLiteral("osascript")))
        sources << call.value(1);
    EXPECT_EQ(sources, (QStringList{QStringLiteral("tell application \"Finder\" to sleep"), QStringLiteral("tell application \"Finder\" to restart"),
                                    QStringLiteral("tell application \"Finder\" to shut down")}));

    const ResultOf<quint32> first = power.preventDisplaySleep(QStringLiteral("PreventUserIdleDisplaySleep"));
    const ResultOf<quint32> second = power.preventDisplaySleep(QStringLiteral("PreventUserIdleDisplaySleep"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // A cookie of 0 would look like nothing held, and two holds need different cookies so that one
    // can be released without ending the other.
    EXPECT_NE(first.value(), 0u);
    EXPECT_NE(first.value(), second.value());
    power.releaseDisplaySleep(first.value());
    power.releaseDisplaySleep(second.value());
}

} // namespace

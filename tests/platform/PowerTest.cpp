#include "platform/Platform.h"
#include "platform/Power.h"
#include "support/DBusMock.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

namespace {

const QString kLogin = QStringLiteral("/org/freedesktop/login1");

TEST(LinuxPowerTest, ActionsAskLogindInteractively)
{
    Sandbox sandbox;
    PrivateBus system(sandbox, PrivateBus::Kind::System);
    DBusMock logind(system, QStringLiteral("logind"));
    ASSERT_TRUE(logind.isRunning());
    Power& power = Platform::current().power();

    EXPECT_TRUE(power.sleep().ok);
    EXPECT_TRUE(power.restart().ok);
    EXPECT_TRUE(power.shutDown().ok);
    const QList<DBusMock::Call> calls = logind.calls(kLogin);
    ASSERT_EQ(calls.size(), 3);
    const char* expected[] = {"Suspend", "Reboot", "PowerOff"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].method, QLatin1String(expected[i]));
        EXPECT_EQ(calls[i].arguments, QVariantList{true});
    }
}

TEST(LinuxPowerTest, RefusedActionIsReportedNotIgnored)
{
    Sandbox sandbox;
    PrivateBus system(sandbox, PrivateBus::Kind::System);
    DBusMock logind(system, QStringLiteral("logind"));
    ASSERT_TRUE(logind.isRunning());
    logind.addMethod(kLogin, QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"), QStringLiteral("b"), QString(),
                     QStringLiteral("raise dbus.exceptions.DBusException('Access denied', name='org.freedesktop.DBus.Error.AccessDenied')"));
    const ScriptResult result = Platform::current().power().shutDown();
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("AccessDenied"))) << result.error.toStdString();
}

TEST(LinuxPowerTest, NoLogindIsAFailure)
{
    Sandbox sandbox;
    PrivateBus system(sandbox, PrivateBus::Kind::System);
    EXPECT_FALSE(Platform::current().power().sleep().ok);
}

TEST(LinuxPowerTest, KeepAwakeHoldsAScreenSaverCookie)
{
    Sandbox sandbox;
    PrivateBus session(sandbox, PrivateBus::Kind::Session);
    DBusMock saver(session, QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                   QStringLiteral("org.freedesktop.ScreenSaver"));
    ASSERT_TRUE(saver.isRunning());
    const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
    const QString iface = QStringLiteral("org.freedesktop.ScreenSaver");
    saver.addMethod(path, iface, QStringLiteral("Inhibit"), QStringLiteral("ss"), QStringLiteral("u"), QStringLiteral("ret = 42"));
    saver.addMethod(path, iface, QStringLiteral("UnInhibit"), QStringLiteral("u"), QString(), QString());

    Power& power = Platform::current().power();
    const quint32 cookie = power.preventDisplaySleep(QStringLiteral("Keep awake"));
    EXPECT_EQ(cookie, 42u);
    power.releaseDisplaySleep(cookie);
    power.releaseDisplaySleep(0);
    const QList<DBusMock::Call> calls = saver.calls(path);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].method, QStringLiteral("Inhibit"));
    EXPECT_EQ(calls[0].arguments, (QVariantList{QStringLiteral("Zelvorn"), QStringLiteral("Keep awake")}));
    EXPECT_EQ(calls[1].method, QStringLiteral("UnInhibit"));
    EXPECT_EQ(calls[1].arguments.value(0).toUInt(), 42u);
}

TEST(MacPowerTest, FinderScriptsAndCaffeinate)
{
    Sandbox sandbox(QStringLiteral("macos"));
    sandbox.useStandins({QStringLiteral("/usr/bin/osascript")});
    sandbox.writeFile(QStringLiteral("toolroot/usr/bin/caffeinate"), "#!/bin/sh\necho \"caffeinate $*\" >> \"$STANDIN_LOG\"\nexec sleep 30\n");
    QFile::setPermissions(sandbox.path(QStringLiteral("toolroot/usr/bin/caffeinate")), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    Power& power = Platform::current().power();
    power.sleep();
    power.restart();
    power.shutDown();
    QStringList sources;
    for (const QStringList& call : sandbox.callsOf(QStringLiteral("osascript")))
        sources << call.value(1);
    EXPECT_EQ(sources, (QStringList{QStringLiteral("tell application \"Finder\" to sleep"), QStringLiteral("tell application \"Finder\" to restart"),
                                    QStringLiteral("tell application \"Finder\" to shut down")}));

    const quint32 first = power.preventDisplaySleep(QStringLiteral("PreventUserIdleDisplaySleep"));
    const quint32 second = power.preventDisplaySleep(QStringLiteral("PreventUserIdleDisplaySleep"));
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    power.releaseDisplaySleep(first);
    power.releaseDisplaySleep(second);
}

} // namespace

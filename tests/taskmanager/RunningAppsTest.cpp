#include "AppSandbox.h"

#include "platform/Platform.h"
#include "platform/RunningApps.h"
#include "platform/RunningAppsWatcher.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QList<QPair<qint64, QString>> listed()
{
    QList<QPair<qint64, QString>> rows;
    for (const LaunchedApplication& application : Platform::current().runningApps().launchedApplications())
        rows.append({application.pid, application.name});
    return rows;
}

TEST(RunningAppsTest, ListsProcessesOfInstalledEntries)
{
    AppSandbox apps;
    apps.sandbox.setEnv("LANGUAGE", QStringLiteral("zh_CN"));
    const QString a = apps.installApp(QStringLiteral("demo-a.desktop"), QStringLiteral("Demo A"),
                                      {QStringLiteral("Name[zh_CN]=演示甲"), QStringLiteral("Icon=/usr/share/icons/demo-a.svg")});
    const QString b = apps.installApp(QStringLiteral("demo-b.desktop"), QStringLiteral("Demo B"), {QStringLiteral("Icon=demo-b")});
    // The user's entry hides a system one with the same ID.
    apps.writeEntry(QStringLiteral("demo-b.desktop"), {QStringLiteral("Name=System B"), QStringLiteral("Exec=") + b}, true);
    // Entries in subfolders count, under a prefixed ID.
    const QString c = apps.installProgram(QStringLiteral("demo-c"));
    apps.writeEntry(QStringLiteral("vendor/demo-c.desktop"), {QStringLiteral("Name=Demo C"), QStringLiteral("Exec=env LANG=C ") + c});
    // Not listed: hidden from menus, terminal programs, missing TryExec,
    // interpreters, and programs without any entry.
    const QString hidden = apps.installApp(QStringLiteral("hidden.desktop"), QStringLiteral("Hidden"), {QStringLiteral("NoDisplay=true")});
    const QString terminal = apps.installApp(QStringLiteral("terminal.desktop"), QStringLiteral("Terminal"), {QStringLiteral("Terminal=true")});
    const QString tryExec = apps.installApp(QStringLiteral("tryexec.desktop"), QStringLiteral("TryExec"),
                                            {QStringLiteral("TryExec=/nonexistent/program")});
    const QString shell = apps.installProgram(QStringLiteral("sh"), QStringLiteral("/bin/sh"));
    apps.writeEntry(QStringLiteral("script.desktop"), {QStringLiteral("Name=Script"), QStringLiteral("Exec=") + shell + QStringLiteral(" /opt/x.sh")});
    const QString stray = apps.installProgram(QStringLiteral("stray"));

    const qint64 pa = apps.launch(a);
    const qint64 pb1 = apps.launch(b);
    const qint64 pb2 = apps.launch(b);
    const qint64 pc = apps.launch(c);
    for (const QString& other : {hidden, terminal, tryExec, stray})
        apps.launch(other);
    apps.launch(shell, {QStringLiteral("-c"), QStringLiteral("sleep 300; :")});

    QList<QPair<qint64, QString>> expected{{pa, QStringLiteral("演示甲")}, {pb1, QStringLiteral("Demo B")}, {pb2, QStringLiteral("Demo B")},
                                           {pc, QStringLiteral("Demo C")}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed(), expected);

    const QList<LaunchedApplication> applications = Platform::current().runningApps().launchedApplications();
    const auto find = [&applications](qint64 pid) {
        return *std::find_if(applications.begin(), applications.end(), [pid](const LaunchedApplication& x) { return x.pid == pid; });
    };
    EXPECT_EQ(find(pa).icon, QStringLiteral("/usr/share/icons/demo-a.svg"));
    EXPECT_EQ(find(pb1).icon, QStringLiteral("demo-b"));
    EXPECT_EQ(find(pb1).path, apps.sandbox.path(QStringLiteral("data/applications/demo-b.desktop")));
}

TEST(RunningAppsTest, UntranslatedLocaleUsesTheName)
{
    AppSandbox apps;
    apps.sandbox.setEnv("LANGUAGE", QStringLiteral("fr"));
    const QString a = apps.installApp(QStringLiteral("demo-a.desktop"), QStringLiteral("Demo A"), {QStringLiteral("Name[zh_CN]=演示甲")});
    const qint64 pid = apps.launch(a);
    EXPECT_EQ(listed(), (QList<QPair<qint64, QString>>{{pid, QStringLiteral("Demo A")}}));
}

TEST(RunningAppsTest, ChildProcessesOfAnApplicationAreNotListedAgain)
{
    AppSandbox apps;
    const QString shell = apps.installProgram(QStringLiteral("demo-shell"), QStringLiteral("/bin/sh"));
    apps.writeEntry(QStringLiteral("demo-shell.desktop"), {QStringLiteral("Name=Demo Shell"), QStringLiteral("Exec=") + shell});
    // The parent starts a second copy of itself, which runs sleep.
    const qint64 parent = apps.launch(shell, {QStringLiteral("-c"), QStringLiteral("'%1' -c 'sleep 300; :' & wait").arg(shell)});
    // Wait for the child copy to be running.
    const auto children = [parent] {
        QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !children().isEmpty(); }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(listed(), (QList<QPair<qint64, QString>>{{parent, QStringLiteral("Demo Shell")}}));
}

TEST(RunningAppsTest, EntriesAddedLaterAreFound)
{
    AppSandbox apps;
    const QString program = apps.installProgram(QStringLiteral("late"));
    const qint64 pid = apps.launch(program);
    EXPECT_TRUE(listed().isEmpty());
    apps.writeEntry(QStringLiteral("late.desktop"), {QStringLiteral("Name=Late"), QStringLiteral("Exec=") + program});
    EXPECT_EQ(listed(), (QList<QPair<qint64, QString>>{{pid, QStringLiteral("Late")}}));
}

TEST(RunningAppsWatcherTest, CompareFindsLaunchesAndTerminations)
{
    const auto app = [](qint32 pid, const char* path) { return LaunchedApplication{pid, QStringLiteral("x"), QLatin1String(path), {}}; };
    const struct {
        const char* name;
        QList<LaunchedApplication> before;
        QList<LaunchedApplication> after;
        QList<LaunchedApplication> launched;
        QList<LaunchedApplication> terminated;
    } cases[] = {
        {"nothing changed", {app(1, "a"), app(2, "b")}, {app(1, "a"), app(2, "b")}, {}, {}},
        {"one started", {app(1, "a")}, {app(1, "a"), app(5, "c")}, {app(5, "c")}, {}},
        {"one ended", {app(1, "a"), app(2, "b")}, {app(2, "b")}, {}, {app(1, "a")}},
        // A pid reused by another application is an end and a start.
        {"pid reused", {app(7, "a")}, {app(7, "b")}, {app(7, "b")}, {app(7, "a")}},
    };
    for (const auto& c : cases) {
        QList<LaunchedApplication> launched;
        QList<LaunchedApplication> terminated;
        RunningAppsWatcher::compare(c.before, c.after, launched, terminated);
        EXPECT_EQ(launched, c.launched) << c.name;
        EXPECT_EQ(terminated, c.terminated) << c.name;
    }
}

TEST(RunningAppsWatcherTest, ReportsLaunchAndTermination)
{
    AppSandbox apps;
    const QString program = apps.installApp(QStringLiteral("watched.desktop"), QStringLiteral("Watched"));
    RunningAppsWatcher watcher;
    QSignalSpy launched(&watcher, &RunningAppsWatcher::applicationLaunched);
    QSignalSpy terminated(&watcher, &RunningAppsWatcher::applicationTerminated);
    watcher.start(100);
    QTest::qWait(300);
    EXPECT_EQ(launched.count(), 0);

    const qint64 pid = apps.launch(program);
    ASSERT_TRUE(QTest::qWaitFor([&] { return launched.count() == 1; }, 5000));
    EXPECT_EQ(launched.at(0).at(0).value<LaunchedApplication>().pid, pid);

    QProcess* process = apps.process(pid);
    process->kill();
    process->waitForFinished(5000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminated.count() == 1; }, 5000));
    EXPECT_EQ(terminated.at(0).at(0).value<LaunchedApplication>().pid, pid);
    EXPECT_EQ(launched.count(), 1);
}

TEST(RunningAppsTest, MacProfileHasNoList)
{
    Sandbox sandbox(QStringLiteral("macos"));
    EXPECT_FALSE(Platform::current().runningApps().isAvailable());
    EXPECT_TRUE(Platform::current().runningApps().launchedApplications().isEmpty());
    RunningAppsWatcher watcher;
    watcher.start(100);
    EXPECT_FALSE(watcher.isActive());
}

} // namespace

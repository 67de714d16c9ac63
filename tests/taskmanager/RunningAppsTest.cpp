#include "AppSandbox.h"

#include "platform/Platform.h"
#include "platform/RunningApps.h"
#include "platform/RunningAppsWatcher.h"
#include "platform/linux/LinuxRunningApps.h"
#include "support/FakeSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The current listing cut down to pid and name, in the order the platform gives it. It is not
// sorted here, so comparing it with an expected list also checks the order by pid.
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
    // Demo A carries a Chinese name, so its row shows the translation, while Demo B has none and
    // keeps its plain Name.
    apps.sandbox.setEnv("LANGUAGE", QStringLiteral("zh_CN"));
    const QString a = apps.installApp(QStringLiteral("demo-a.desktop"), QStringLiteral("Demo A"),
                                      {QStringLiteral("Name[zh_CN]=演示甲"), QStringLiteral("Icon=/usr/share/icons/demo-a.svg")});
    const QString b = apps.installApp(QStringLiteral("demo-b.desktop"), QStringLiteral("Demo B"), {QStringLiteral("Icon=demo-b")});
    // The user's entry hides a system one with the same ID.
    apps.writeEntry(QStringLiteral("demo-b.desktop"), {QStringLiteral("Name=System B"), QStringLiteral("Exec=") + b}, true);
    // Entries in subfolders count, under a prefixed ID.
    const QString c = apps.installProgram(QStringLiteral("demo-c"));
    // The program is behind "env" and a variable assignment. The listing has to look past both to
    // match the process to this entry.
    apps.writeEntry(QStringLiteral("vendor/demo-c.desktop"), {QStringLiteral("Name=Demo C"), QStringLiteral("Exec=env LANG=C ") + c});
    // Not listed: hidden from menus, terminal programs, missing TryExec,
    // interpreters, and programs without any entry.
    const QString hidden = apps.installApp(QStringLiteral("hidden.desktop"), QStringLiteral("Hidden"), {QStringLiteral("NoDisplay=true")});
    const QString terminal = apps.installApp(QStringLiteral("terminal.desktop"), QStringLiteral("Terminal"), {QStringLiteral("Terminal=true")});
    const QString tryExec = apps.installApp(QStringLiteral("tryexec.desktop"), QStringLiteral("TryExec"),
                                            {QStringLiteral("TryExec=/nonexistent/program")});
    // The copy keeps the name "sh", as the name is what marks it as an interpreter; further down,
    // copies of the same shell under other names are listed as applications.
    const QString shell = apps.installProgram(QStringLiteral("sh"), QStringLiteral("/bin/sh"));
    apps.writeEntry(QStringLiteral("script.desktop"), {QStringLiteral("Name=Script"), QStringLiteral("Exec=") + shell + QStringLiteral(" /opt/x.sh")});
    const QString stray = apps.installProgram(QStringLiteral("stray"));

    const qint64 pa = apps.launch(a);
    const qint64 pb1 = apps.launch(b);
    // A second, independent start of the same program is a second row, unlike a child process of
    // the first.
    const qint64 pb2 = apps.launch(b);
    const qint64 pc = apps.launch(c);
    for (const QString& other : {hidden, terminal, tryExec, stray})
        apps.launch(other);
    // The trailing ":" keeps the shell from replacing itself with sleep, so a process running the
    // interpreter stays there to be left out.
    apps.launch(shell, {QStringLiteral("-c"), QStringLiteral("sleep 300; :")});

    QList<QPair<qint64, QString>> expected{{pa, QStringLiteral("演示甲")}, {pb1, QStringLiteral("Demo B")}, {pb2, QStringLiteral("Demo B")},
                                           {pc, QStringLiteral("Demo C")}};
    // Pids normally rise with each start but can wrap round, so the expected rows are sorted
    // rather than trusted to be in launch order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed(), expected);

    const QList<LaunchedApplication> applications = Platform::current().runningApps().launchedApplications();
    // Expects the pid to be in the list; it dereferences the match directly.
    const auto find = [&applications](qint64 pid) {
        return *std::find_if(applications.begin(), applications.end(), [pid](const LaunchedApplication& x) { return x.pid == pid; });
    };
    // The icon is passed on as the entry has it: an absolute path stays a path, a theme name stays
    // a name.
    EXPECT_EQ(find(pa).icon, QStringLiteral("/usr/share/icons/demo-a.svg"));
    EXPECT_EQ(find(pb1).icon, QStringLiteral("demo-b"));
    // The path is that of the user's entry under XDG_DATA_HOME, which shows that it won over the
    // system entry of the same ID.
    EXPECT_EQ(find(pb1).path, apps.sandbox.path(QStringLiteral("data/applications/demo-b.desktop")));
}

TEST(RunningAppsTest, UntranslatedLocaleUsesTheName)
{
    // With French asked for and only a Chinese translation present, the plain Name is used rather
    // than whichever translation happens to exist.
    AppSandbox apps;
    apps.sandbox.setEnv("LANGUAGE", QStringLiteral("fr"));
    const QString a = apps.installApp(QStringLiteral("demo-a.desktop"), QStringLiteral("Demo A"), {QStringLiteral("Name[zh_CN]=演示甲")});
    const qint64 pid = apps.launch(a);
    EXPECT_EQ(listed(), (QList<QPair<qint64, QString>>{{pid, QStringLiteral("Demo A")}}));
}

TEST(RunningAppsTest, ChildProcessesOfAnApplicationAreNotListedAgain)
{
    AppSandbox apps;
    // Under the name demo-shell the copy counts as an application of its own, not as an
    // interpreter, so both parent and child match the entry.
    const QString shell = apps.installProgram(QStringLiteral("demo-shell"), QStringLiteral("/bin/sh"));
    apps.writeEntry(QStringLiteral("demo-shell.desktop"), {QStringLiteral("Name=Demo Shell"), QStringLiteral("Exec=") + shell});
    // The parent starts a second copy of itself, which runs sleep.
    const qint64 parent = apps.launch(shell, {QStringLiteral("-c"), QStringLiteral("'%1' -c 'sleep 300; :' & wait").arg(shell)});
    // Wait for the child copy to be running.
    const auto children = [parent] {
        // The kernel lists the children of a thread here; the main thread's id equals the pid, so
        // both places take the same number. A file that cannot be opened counts as no children
        // yet, and the wait goes on.
        QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !children().isEmpty(); }, 5000));
    // The child shows up as soon as it is forked; the pause gives it time to go on and run the
    // second copy.
    QTest::qWait(100);
    EXPECT_EQ(listed(), (QList<QPair<qint64, QString>>{{parent, QStringLiteral("Demo Shell")}}));
}

TEST(RunningAppsTest, EntriesAddedLaterAreFound)
{
    AppSandbox apps;
    const QString program = apps.installProgram(QStringLiteral("late"));
    const qint64 pid = apps.launch(program);
    // This pass reads the entries before the new one exists. The next listing must notice the
    // added file, so entries may not be kept from the first pass without a check.
    EXPECT_TRUE(listed().isEmpty());
    apps.writeEntry(QStringLiteral("late.desktop"), {QStringLiteral("Name=Late"), QStringLiteral("Exec=") + program});
    EXPECT_EQ(listed(), (QList<QPair<qint64, QString>>{{pid, QStringLiteral("Late")}}));
}

TEST(RunningAppsWatcherTest, CompareFindsLaunchesAndTerminations)
{
    // Only the pid and the path differ between records here; the name is the same throughout, so
    // it cannot be what tells two applications apart.
    const auto app = [](qint32 pid, const char* path) { return LaunchedApplication{.pid = pid, .name = QStringLiteral("x"), .path = QLatin1String(path)}; };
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
        // The lists are fresh in each round, so what is compared comes from this call alone. For
        // "pid reused" the pid 7 stands in both: path "a" as ended and path "b" as started.
        RunningAppsWatcher::compare(c.before, c.after, launched, terminated);
        EXPECT_EQ(launched, c.launched) << c.name;
        EXPECT_EQ(terminated, c.terminated) << c.name;
    }
}

TEST(RunningAppsWatcherTest, ReportsLaunchAndTermination)
{
    AppSandbox apps;
    const QString program = apps.installApp(QStringLiteral("watched.desktop"), QStringLiteral("Watched"));
    // Connected to the spies before it is started, so that no signal can be missed.
    RunningAppsWatcher watcher;
    QSignalSpy launched(&watcher, &RunningAppsWatcher::applicationLaunched);
    QSignalSpy terminated(&watcher, &RunningAppsWatcher::applicationTerminated);
    watcher.start(100);
    // Several 100 ms intervals pass with the program installed but not running; an installed entry
    // alone must not be reported.
    QTest::qWait(300);
    EXPECT_EQ(launched.count(), 0);

    const qint64 pid = apps.launch(program);
    ASSERT_TRUE(QTest::qWaitFor([&] { return launched.count() == 1; }, 5000));
    // Index 0 twice: the first emission, then its first argument, which is the application's
    // record.
    EXPECT_EQ(launched.at(0).at(0).value<LaunchedApplication>().pid, pid);

    QProcess* process = apps.process(pid);
    process->kill();
    // Waiting also reaps the child. Until then a killed process stays in the process table as a
    // zombie, and its pid would still be there for the watcher to find.
    process->waitForFinished(5000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminated.count() == 1; }, 5000));
    EXPECT_EQ(terminated.at(0).at(0).value<LaunchedApplication>().pid, pid);
    // The termination must not come with another launch signal; the count is still the one from
    // the start above.
    EXPECT_EQ(launched.count(), 1);
}

TEST(RunningAppsTest, MacProfileHasNoList)
{
    Sandbox sandbox(QStringLiteral("macos"));
    // On this profile the missing list is a normal state: it is reported as unavailable and read
    // as empty.
    EXPECT_FALSE(Platform::current().runningApps().isAvailable());
    EXPECT_TRUE(Platform::current().runningApps().launchedApplications().isEmpty());
    RunningAppsWatcher watcher;
    watcher.start(100);
    // Starting the watcher does nothing here, so no timer keeps polling a list that cannot change.
    EXPECT_FALSE(watcher.isActive());
}

} // namespace

namespace {

using FakeSystem::FakeProcess;

TEST(RunningAppsTest, FindsApplicationsByScopeLaunchEnvironmentOrProgram)
{
    AppSandbox apps;
    // The canonical path is used because a process's executable is a resolved path; a symbolic
    // link on the way to the sandbox would otherwise make the two differ.
    const QString alpha = QFileInfo(apps.installApp(QStringLiteral("alpha.desktop"), QStringLiteral("Alpha"))).canonicalFilePath();
    // Entries whose Exec line starts an interpreter or a sandbox: their
    // processes are found only through the launch or the scope.
    const QString script = apps.writeEntry(QStringLiteral("org.example.Script.desktop"),
                                           {QStringLiteral("Name=Script"), QStringLiteral("Exec=python3 /opt/script.py")});
    apps.writeEntry(QStringLiteral("org.example.Wrapped.desktop"), {QStringLiteral("Name=Wrapped"), QStringLiteral("Exec=sh /opt/wrapped")});
    apps.writeEntry(QStringLiteral("org.example.Flat.desktop"), {QStringLiteral("Name=Flat"), QStringLiteral("Exec=flatpak run org.example.Flat")});
    apps.writeEntry(QStringLiteral("demo_demo-app.desktop"), {QStringLiteral("Name=Snap Demo"), QStringLiteral("Exec=/snap/bin/demo.demo-app")});
    apps.writeEntry(QStringLiteral("my-app.desktop"), {QStringLiteral("Name=Escaped"), QStringLiteral("Exec=sh /opt/my-app")});
    const QString slice = QStringLiteral("/user.slice/user-1000.slice/user@1000.service/app.slice/");
    // The two variables GIO sets for a program it launches: the desktop file and the launched pid.
    // Children inherit them unchanged, so process 201 carries the number 200, which is not its
    // own.
    const QStringList launchedScript{QStringLiteral("GIO_LAUNCHED_DESKTOP_FILE=") + script, QStringLiteral("GIO_LAUNCHED_DESKTOP_FILE_PID=200")};
    // The desktop ID sits between the launcher's name and the final number. The Flatpak number,
    // 98765, matches none of the pids below, so it cannot be relied on to find the main process.
    const QString wrapped = slice + QStringLiteral("app-gnome-org.example.Wrapped-300.scope");
    const QString flat = slice + QStringLiteral("app-flatpak-org.example.Flat-98765.scope");

    // Each group is one way to be recognised: 100 by its program, 200 by its launch environment,
    // and 300 to 600 by their scope. Where a group has two processes, the second is a child of the
    // first and must not become a row.
    const FakeProcess processes[] = {
        {.pid = 100, .executable = alpha, .arguments = {alpha, QStringLiteral("--new-window")}, .startTime = 5100},
        // Its content process: the same instance.
        {.pid = 101, .parent = 100, .executable = alpha, .arguments = {alpha, QStringLiteral("--type=renderer")}},
        {.pid = 200, .executable = QStringLiteral("/usr/bin/python3"), .environment = launchedScript},
        {.pid = 201, .parent = 200, .executable = QStringLiteral("/usr/bin/python3"), .environment = launchedScript},
        // A wrapper script and the program it started, in one scope.
        {.pid = 300, .executable = QStringLiteral("/bin/bash"), .cgroup = wrapped},
        {.pid = 301, .parent = 300, .executable = QStringLiteral("/opt/wrapped/bin/real"), .cgroup = wrapped},
        {.pid = 400, .executable = QStringLiteral("/usr/bin/bwrap"), .cgroup = flat},
        {.pid = 401, .parent = 400, .executable = QStringLiteral("/app/bin/flat"), .cgroup = flat},
        {.pid = 500, .executable = QStringLiteral("/snap/demo/1/bin/demo"),
         .cgroup = slice + QStringLiteral("snap.demo.demo-app-0123abcd-4567-89ab-cdef-0123456789ab.scope")},
        {.pid = 600, .executable = QStringLiteral("/bin/sh"), .cgroup = slice + QStringLiteral("app-gnome-my\\x2dapp-600.scope")},
        // Not applications: a scope of an entry that is not installed, and
        // folders whose names are no pid (one would read as -1 through atoi).
        {.pid = 700, .executable = QStringLiteral("/bin/sh"), .cgroup = slice + QStringLiteral("app-gnome-org.example.Unknown-700.scope")},
        {.pid = 42, .executable = alpha, .folder = QStringLiteral("4294967295")},
        {.pid = 43, .executable = alpha, .folder = QStringLiteral("0043")},
        {.pid = 44, .executable = alpha, .folder = QStringLiteral("+44")},
    };
    for (const FakeProcess& process : processes)
        FakeSystem::addProcess(apps.sandbox, process);

    // One row per instance, carrying the pid of its topmost process: 300 is the wrapper script
    // rather than the program 301 it started, and 400 the sandbox helper rather than 401 inside
    // it.
    const QList<QPair<qint64, QString>> expected{{100, QStringLiteral("Alpha")},  {200, QStringLiteral("Script")},
                                                 {300, QStringLiteral("Wrapped")}, {400, QStringLiteral("Flat")},
                                                 {500, QStringLiteral("Snap Demo")}, {600, QStringLiteral("Escaped")}};
    EXPECT_EQ(listed(), expected);

    // Process 100 is first as the lowest pid. value(0) gives an empty record if the list is empty,
    // so the checks below fail instead of reading past the end.
    const LaunchedApplication first = Platform::current().runningApps().launchedApplications().value(0);
    EXPECT_EQ(first.startTime, 5100u);
    EXPECT_EQ(first.executable, alpha);
    // The arguments are joined by single spaces, starting with the program itself.
    EXPECT_EQ(first.commandLine, alpha + QStringLiteral(" --new-window"));
}

// What one pass read about a process is kept for the next only while it
// is the same process running the same program, settled in its scope.
TEST(RunningAppsTest, AProcessIsReadAgainWhenItMayHaveChanged)
{
    AppSandbox apps;
    // Two entries with different programs, so the name in the listing tells which executable was
    // read last.
    const QString alpha = QFileInfo(apps.installApp(QStringLiteral("alpha.desktop"), QStringLiteral("Alpha"))).canonicalFilePath();
    const QString beta = QFileInfo(apps.installApp(QStringLiteral("beta.desktop"), QStringLiteral("Beta"))).canonicalFilePath();
    apps.writeEntry(QStringLiteral("org.example.Wrapped.desktop"), {QStringLiteral("Name=Wrapped"), QStringLiteral("Exec=sh /opt/wrapped")});
    const QString scope = QStringLiteral("/user.slice/app.slice/app-gnome-org.example.Wrapped-900.scope");
    // An hour since boot, in the 100 ticks a second start times count.
    FakeSystem::writeUptime(apps.sandbox, 3600);
    // Started 60 seconds after boot, or 6000 ticks, so at an uptime of 3600 seconds the process is
    // 59 minutes old.
    const quint64 settled = 100 * 60;
    // 360000 ticks have passed since boot, so a start at 359950 is half a second ago. A process
    // that new may still be moved into its scope, so what was read about it is not yet final.
    const quint64 young = 100 * 3600 - 50;
    // Each case keeps the pid and changes one thing: the executable, the start time together with
    // the scope, or the scope alone while the process is young.
    const struct {
        const char* name;
        FakeProcess before;
        FakeProcess after;
        QString listedAfter;
    } cases[] = {
        {"it ran another program", {.pid = 100, .executable = alpha, .startTime = settled},
         {.pid = 100, .executable = beta, .startTime = settled}, QStringLiteral("Beta")},
        {"its pid went to a new process", {.pid = 100, .executable = QStringLiteral("/bin/sh"), .startTime = settled},
         {.pid = 100, .executable = QStringLiteral("/bin/sh"), .cgroup = scope, .startTime = settled + 10}, QStringLiteral("Wrapped")},
        {"it was just started and moved into its scope", {.pid = 100, .executable = QStringLiteral("/bin/sh"), .startTime = young},
         {.pid = 100, .executable = QStringLiteral("/bin/sh"), .cgroup = scope, .startTime = young}, QStringLiteral("Wrapped")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystem::addProcess(apps.sandbox, c.before);
        // The result is not needed; this pass lets the listing read and remember the earlier
        // state, which the next one must not reuse.
        listed();
        FakeSystem::addProcess(apps.sandbox, c.after);
        // In the last two cases the first pass finds a plain shell with no application behind it.
        // That finding must not be kept either, or Wrapped would not appear.
        EXPECT_EQ(listed(), (QList<QPair<qint64, QString>>{{100, c.listedAfter}}));
    }
}

// Among many processes a settled one's stat is not read on every pass:
// a new process behind its pid shows at the next pass when /proc gives it
// a new folder, as the kernel does, and whatever else changed shows within
// the bounded number of passes or time.
TEST(RunningAppsTest, AChangedProcessShowsWithinBoundedPassesAmongMany)
{
    AppSandbox apps;
    const QString alpha = QFileInfo(apps.installApp(QStringLiteral("alpha.desktop"), QStringLiteral("Alpha"))).canonicalFilePath();
    const QString beta = QFileInfo(apps.installApp(QStringLiteral("beta.desktop"), QStringLiteral("Beta"))).canonicalFilePath();
    const double uptime = 3600;
    FakeSystem::writeUptime(apps.sandbox, uptime);
    const quint64 settled = 100 * 60;
    // Enough for every round of rereading.
    for (qint32 pid = 1000; pid < 1000 + LinuxRunningApps::kRereadsPerPass * LinuxRunningApps::kRereadRounds; ++pid)
        FakeSystem::addProcess(apps.sandbox, {.pid = pid, .executable = QStringLiteral("/bin/sh"), .startTime = settled});
    const QString folder = apps.sandbox.path(QStringLiteral("proc/100"));
    // An unchanged start time means the same process running another program, a later one means a
    // new process behind the pid. passes is the highest number of listings that may go by before
    // the change shows.
    const struct {
        const char* name;
        quint64 startTimeAfter;
        bool newFolder;
        double secondsLater;
        int passes;
    } cases[] = {
        {"a new process in a new folder", settled + 10, true, 0, 1},
        {"the same process ran another program", settled, false, 0, LinuxRunningApps::kRereadRounds},
        {"a new process in the same folder", settled + 10, false, 0, LinuxRunningApps::kRereadRounds},
        {"another program, and no pass for a while", settled, false, LinuxRunningApps::kRereadSeconds, 1},
    };
    // Gives each retired folder a name of its own, as the sandbox is shared by the cases and a
    // rename onto an existing folder would fail.
    int retired = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the clock back for each case, since an earlier one may have moved it forward.
        FakeSystem::writeUptime(apps.sandbox, uptime);
        FakeSystem::addProcess(apps.sandbox, {.pid = 100, .executable = alpha, .startTime = settled});
        // A new object for each case, so it starts with nothing remembered and its passes can be
        // counted from the first.
        LinuxRunningApps runningApps(Platform::current());
        // Each call is one full pass, so calling it is also what moves the rereading forward.
        const auto names = [&runningApps] {
            QStringList names;
            for (const LaunchedApplication& application : runningApps.launchedApplications())
                names << application.name;
            return names;
        };
        // The first pass, which reads Alpha and remembers it. Without it there would be nothing
        // outdated to replace.
        ASSERT_EQ(names(), QStringList{QStringLiteral("Alpha")});
        // The old folder is kept, so the new one cannot get its inode.
        if (c.newFolder) {
            ASSERT_TRUE(QDir().rename(folder, apps.sandbox.path(QStringLiteral("retired-%1").arg(++retired))));
        }
        FakeSystem::addProcess(apps.sandbox, {.pid = 100, .executable = beta, .startTime = c.startTimeAfter});
        // Time moves only through this file; the test does not have to wait for kRereadSeconds to
        // pass.
        FakeSystem::writeUptime(apps.sandbox, uptime + c.secondsLater);
        // Counts the pass on which Beta appears. If the first listing shows it, passes stays 1.
        // With a limit of 1 and no Beta, it rises to 2, the loop ends, and the check below fails.
        int passes = 1;
        while (names() != QStringList{QStringLiteral("Beta")} && passes <= c.passes)
            ++passes;
        EXPECT_LE(passes, c.passes);
    }
}

TEST(RunningAppsTest, ScopeNamesGiveDesktopIds)
{
    // A backslash-x2d is systemd's escape for a hyphen, so firefox\x2desr becomes firefox-esr. In
    // snap names the hyphens are not escaped: for code-url-handler the UUID has to come off the
    // end, and the snap and its app are then joined with an underscore. Names of another form, or
    // a unit that is not a scope, give an empty string.
    const QPair<QString, QString> cases[] = {
        {QStringLiteral("app-gnome-org.gnome.Nautilus-2345.scope"), QStringLiteral("org.gnome.Nautilus.desktop")},
        {QStringLiteral("app-gnome-firefox\\x2desr-77.scope"), QStringLiteral("firefox-esr.desktop")},
        {QStringLiteral("app-flatpak-org.mozilla.firefox-123456.scope"), QStringLiteral("org.mozilla.firefox.desktop")},
        {QStringLiteral("snap.firefox.firefox-8e6a7f4c-1a2b-4c3d-9e8f-0123456789ab.scope"), QStringLiteral("firefox_firefox.desktop")},
        {QStringLiteral("snap.code.code-url-handler-8e6a7f4c-1a2b-4c3d-9e8f-0123456789ab.scope"), QStringLiteral("code_code-url-handler.desktop")},
        {QStringLiteral("vte-spawn-1b2c.scope"), QString()},
        {QStringLiteral("session-3.scope"), QString()},
        {QStringLiteral("app-gnome-org.gnome.Nautilus-2345.service"), QString()},
    };
    for (const auto& [scope, id] : cases)
        EXPECT_EQ(LinuxRunningApps::desktopIdOfScope(scope), id) << scope.toStdString();
}

TEST(RunningAppsTest, ProcessIdsAreParsedStrictly)
{
    // Accepted is the plain decimal form of a positive 32-bit number, up to 2147483647. One more,
    // a sign, a blank, a leading zero, trailing letters or an empty text give no value at all
    // rather than a part of the number.
    const std::pair<const char*, std::optional<qint32>> cases[] = {
        {"1234", 1234}, {"1", 1}, {"2147483647", 2147483647},     {"4294967295", std::nullopt}, {"2147483648", std::nullopt},
        {"-1", std::nullopt}, {"+5", std::nullopt}, {"12ab", std::nullopt}, {" 12", std::nullopt}, {"", std::nullopt},
        {"007", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const auto& [text, pid] : cases)
        EXPECT_EQ(parseProcessId(text), pid) << text;
    // 0 and -1 address groups or every process; 1 is init.
    for (const qint32 pid : {-1, 0, 1})
        EXPECT_FALSE(isSignallable(pid)) << pid;
    // The smallest pid that may be signalled.
    EXPECT_TRUE(isSignallable(2));
}

// Ends real processes the test started, found the way the task manager
// lists them.
class EndApplicationsTest : public ::testing::Test {
protected:
    // Makes a fresh listing on each call and picks the record with this pid. If it is not listed,
    // an empty record comes back, whose pid the waits below take as "not there yet".
    LaunchedApplication listedAs(qint64 pid)
    {
        for (const LaunchedApplication& application : Platform::current().runningApps().launchedApplications()) {
            if (application.pid == pid)
                return application;
        }
        return {};
    }

    AppSandbox apps;
};

TEST_F(EndApplicationsTest, AsksToQuitBeforeForcing)
{
    const QString obliging = apps.installApp(QStringLiteral("obliging.desktop"), QStringLiteral("Obliging"));
    // A shell under another name, so that it is listed through its own entry and not passed over
    // as an interpreter.
    const QString stubborn = apps.installProgram(QStringLiteral("stubborn"), QStringLiteral("/bin/sh"));
    apps.writeEntry(QStringLiteral("stubborn.desktop"), {QStringLiteral("Name=Stubborn"), QStringLiteral("Exec=") + stubborn});
    const qint64 quits = apps.launch(obliging);
    // The empty trap makes the shell ignore SIGTERM, and the sleeps it starts inherit that, so the
    // loop runs on until it is killed by force.
    const qint64 ignores = apps.launch(stubborn, {QStringLiteral("-c"), QStringLiteral("trap '' TERM; while :; do sleep 0.1; done")});
    // The records passed on below must be real ones; an empty record would not name a process to
    // end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listedAs(quits).pid && listedAs(ignores).pid; }, 5000));

    LinuxRunningApps runningApps(Platform::current(), 300);
    const Result result = runningApps.endApplications({listedAs(quits), listedAs(ignores)});
    // Having to use force on one of them still counts as success, since both have ended.
    EXPECT_TRUE(result.ok()) << result.describe().toStdString();
    const struct {
        qint64 pid;
        int signal;
    } expected[] = {{quits, SIGTERM}, {ignores, SIGKILL}};
    // A process ended by a signal is reported by QProcess as a crash, with the signal's number as
    // its exit code. SIGTERM for the first shows it was not forced; SIGKILL for the second shows
    // that the request alone did not end it.
    for (const auto& e : expected) {
        QProcess* process = apps.process(e.pid);
        ASSERT_TRUE(process->waitForFinished(5000));
        EXPECT_EQ(process->exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(process->exitCode(), e.signal) << e.pid;
    }
}

TEST_F(EndApplicationsTest, AnotherProcessBehindTheListedPidIsLeftAlone)
{
    const QString program = apps.installApp(QStringLiteral("kept.desktop"), QStringLiteral("Kept"));
    const qint64 pid = apps.launch(program);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listedAs(pid).pid == pid; }, 5000));
    // Kept as a copy and altered below, while the real process stays as it is. This imitates a
    // listing that has gone out of date without needing the kernel to reuse a pid.
    const LaunchedApplication listed = listedAs(pid);
    LaunchedApplication restarted = listed;
    // One tick is enough: the same pid with another start time is another process.
    ++restarted.startTime;
    LaunchedApplication otherProgram = listed;
    otherProgram.executable = QStringLiteral("/usr/bin/other");

    // Each record differs from the live process in a single field, so start time and executable
    // are each shown to be checked by themselves.
    for (const LaunchedApplication& stale : {restarted, otherProgram}) {
        const Result result = Platform::current().runningApps().endApplications({stale});
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.message().contains(QString::number(pid))) << result.describe().toStdString();
        // The window names the application rather than its pid.
        EXPECT_EQ(result.note(), QStringLiteral("未能结束：“Kept”已不是列表里的那个进程（它可能已经退出）。"));
    }
    // Gives a signal sent by mistake time to take effect, and lets QProcess notice an exit, before
    // the state is read.
    QTest::qWait(100);
    EXPECT_EQ(apps.process(pid)->state(), QProcess::Running);
}

TEST(EndApplicationsMacTest, KillsThroughBinKillAndRefusesGroupPids)
{
    Sandbox sandbox(QStringLiteral("macos"));
    sandbox.useStandins({QStringLiteral("/bin/kill")});
    const auto application = [](qint32 pid) { return LaunchedApplication{.pid = pid, .name = QStringLiteral("x")}; };
    // Three pids that may not be signalled come before one that may. The refusals must not stop
    // the last from being handled, though the result as a whole is a failure.
    const Result result = Platform::current().runningApps().endApplications({application(-1), application(0), application(1), application(4242)});
    EXPECT_FALSE(result.ok());
    // One clause for each refused pid, naming the application. There is none for 4242, whose kill
    // was started.
    EXPECT_EQ(result.note(), QStringLiteral("未能结束：“x”不是可以结束的进程；“x”不是可以结束的进程；“x”不是可以结束的进程。"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sandbox.callsOf(QStringLiteral("kill")).isEmpty(); }, 5000));
    // After the first call is seen, a little longer, so that a further call for one of the refused
    // pids would be recorded too.
    QTest::qWait(200);
    // Exactly one call. The pid is an argument of its own, and -1, 0 and 1 never reach the
    // command.
    EXPECT_EQ(sandbox.callsOf(QStringLiteral("kill")), (QList<QStringList>{{QStringLiteral("-9"), QStringLiteral("4242")}}));
}

} // namespace

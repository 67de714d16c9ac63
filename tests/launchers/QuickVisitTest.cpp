#include "launchers/CustemButtonView.h"
#include "launchers/QuickVisit.h"
#include "launchers/QuickVisitViewController.h"
#include "platform/Platform.h"
#include "platform/SystemInfo.h"
#include "support/DBusMock.h"
#include "support/FindWidget.h"
#include "support/RunZelvorn.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A PATH that holds only the sandbox's stand-ins and what the stand-in
// script itself needs, so the machine's own tools are never found.
void isolatePath(Sandbox& sandbox)
{
    const QString tools = sandbox.path(QStringLiteral("sysbin"));
    QDir().mkpath(tools);
    for (const char* tool : {"basename", "md5sum", "cut", "cat"}) {
        // The lookup has to come before PATH is replaced at the end, while the machine's own
        // directories are still searched.
        const QString found = QStandardPaths::findExecutable(QLatin1String(tool));
        ASSERT_FALSE(found.isEmpty()) << tool;
        QFile::link(found, tools + QLatin1Char('/') + QLatin1String(tool));
    }
    sandbox.setEnv("PATH", sandbox.path(QStringLiteral("bin")) + QLatin1Char(':') + tools);
}

// Detached launches record their call a moment later; the caller checks
// what arrived.
QList<QStringList> waitForCalls(const Sandbox& sandbox, qsizetype count)
{
    (void)QTest::qWaitFor([&] { return sandbox.calls().size() >= count; }, 5000);
    // After a timeout this still returns whatever was recorded, so the caller's comparison fails
    // with the actual calls in its message.
    return sandbox.calls();
}

// Looks up a row by its command name. The result is a reference made from the pointer found, so
// callers must pass a name that QuickVisit knows.
const QuickVisitRow& row(const char* commandName)
{
    const QuickVisitRow* found = QuickVisit::rowNamed(QLatin1String(commandName));
    EXPECT_NE(found, nullptr) << commandName;
    return *found;
}

// Sets the sandbox up as a GNOME session on X11 with an isolated PATH and its own documents and
// desktop folders. It keeps only a reference, so the sandbox must be declared first and outlive
// it. Tests that need another session type set it after construction, since the constructor would
// overwrite an earlier value.
struct LinuxDesktop {
    explicit LinuxDesktop(Sandbox& sandbox) : sandbox(sandbox)
    {
        isolatePath(sandbox);
        sandbox.setEnv("XDG_CURRENT_DESKTOP", QStringLiteral("GNOME"));
        sandbox.setEnv("XDG_SESSION_TYPE", QStringLiteral("x11"));
        sandbox.setEnv("XDG_DATA_DIRS", sandbox.path(QStringLiteral("share")));
        QDir().mkpath(sandbox.path(QStringLiteral("share/applications")));
        // The space and the Chinese characters show that a folder reaches the opener as one
        // unchanged argument.
        documents = sandbox.path(QStringLiteral("home/我的 文稿"));
        QDir().mkpath(documents);
        desktop = sandbox.path(QStringLiteral("home/桌面"));
        QDir().mkpath(desktop);
        // The folders are named here relative to $HOME, and the tests expect the full paths, so
        // the variable has to be expanded when the file is read.
        sandbox.writeFile(QStringLiteral("config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/我的 文稿\"\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
    }
    Sandbox& sandbox;
    QString documents;
    QString desktop;
};

TEST(QuickVisitLinuxTest, EachRowRunsTheDesktopsOwnTool)
{
    Sandbox sandbox;
    LinuxDesktop desktop(sandbox);
    // Both x-terminal-emulator and konsole are present, so the terminal row also shows which of
    // the two is preferred.
    sandbox.useStandins({QStringLiteral("wmctrl"), QStringLiteral("gnome-control-center"), QStringLiteral("x-terminal-emulator"),
                         QStringLiteral("konsole"), QStringLiteral("xdg-open"), QStringLiteral("gnome-disks"), QStringLiteral("deja-dup")});
    const QList<QPair<const char*, QStringList>> cases{
        {"desktop", {QStringLiteral("wmctrl"), QStringLiteral("-k"), QStringLiteral("on")}},
        {"control", {QStringLiteral("gnome-control-center")}},
        {"terminal", {QStringLiteral("x-terminal-emulator")}},
        {"applications", {QStringLiteral("xdg-open"), sandbox.path(QStringLiteral("share/applications"))}},
        {"documents", {QStringLiteral("xdg-open"), desktop.documents}},
        {"settings", {QStringLiteral("gnome-control-center")}},
        {"disks", {QStringLiteral("gnome-disks")}},
        {"backup", {QStringLiteral("deja-dup")}},
    };
    for (const auto& [name, command] : cases) {
        SCOPED_TRACE(name);
        // Without this, the previous row's call would satisfy the wait for one call and be
        // compared with this row's command.
        sandbox.clearCalls();
        EXPECT_TRUE(QuickVisit::available(row(name)).ok());
        ASSERT_TRUE(QuickVisit::open(row(name)).ok());
        EXPECT_EQ(waitForCalls(sandbox, 1), QList<QStringList>{command});
    }
    sandbox.clearCalls();
    // The desktop folder is not among the named rows, but open() takes it the same way; its path
    // comes from user-dirs.dirs.
    ASSERT_TRUE(QuickVisit::open(QuickVisit::desktopFolder()).ok());
    EXPECT_EQ(waitForCalls(sandbox, 1), (QList<QStringList>{{QStringLiteral("xdg-open"), desktop.desktop}}));
}

TEST(QuickVisitLinuxTest, MissingToolsAreNamed)
{
    Sandbox sandbox;
    LinuxDesktop desktop(sandbox);
    // This must follow LinuxDesktop, whose constructor sets x11.
    sandbox.setEnv("XDG_SESSION_TYPE", QStringLiteral("wayland"));
    // What is missing, in English for the log and the command line and in
    // Chinese for the window.
    const struct {
        const char* name;
        QString message;
        QString note;
    } cases[] = {
        {"desktop", QStringLiteral("this desktop offers no way to show the desktop"), QStringLiteral("此桌面不提供显示桌面的方式")},
        {"terminal", QStringLiteral("no terminal is installed (x-terminal-emulator, gnome-terminal,"), QStringLiteral("未安装终端（x-terminal-emulator、")},
        {"control", QStringLiteral("no system settings tool is installed (gnome-control-center"), QStringLiteral("未安装系统设置工具")},
        {"launcher", QStringLiteral("no application grid (GNOME Shell)"), QStringLiteral("此桌面没有应用程序网格（GNOME Shell）")},
        {"applications", QStringLiteral("no file manager opener is installed (xdg-open)"), QStringLiteral("未安装文件管理器的打开工具（xdg-open）")},
        {"disks", QStringLiteral("no disk tool is installed (gnome-disks, partitionmanager)"), QStringLiteral("未安装磁盘工具（gnome-disks、partitionmanager）")},
        {"backup", QStringLiteral("no backup tool is installed (deja-dup,"), QStringLiteral("未安装备份工具（deja-dup、")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result available = QuickVisit::available(row(c.name));
        EXPECT_FALSE(available.ok());
        // Several expected texts stop in the middle of a list of tool names, so only a part of the
        // message and the beginning of the note are compared.
        EXPECT_TRUE(available.message().contains(c.message)) << available.message().toStdString();
        EXPECT_TRUE(available.note().startsWith(c.note)) << available.note().toStdString();
        EXPECT_FALSE(QuickVisit::open(row(c.name)).ok());
    }
    // Neither asking for availability nor the refused open() calls started anything.
    EXPECT_TRUE(sandbox.calls().isEmpty());

    // The command line says it in English alone.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // The terminal text stops inside the tool list, but the documents text ends with a line break,
    // which shows that nothing follows the English message on that line.
    const QPair<QString, QByteArray> commands[] = {
        {QStringLiteral("terminal"), "zelvorn: cannot open terminal: no terminal is installed (x-terminal-emulator, gnome-terminal,"},
        {QStringLiteral("documents"), "zelvorn: cannot open documents: no file manager opener is installed (xdg-open)\n"},
    };
    for (const auto& [place, said] : commands) {
        const ZelvornRun run = runZelvorn({QStringLiteral("open"), place});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(said))) << run.err.toStdString();
        // Chinese characters and full-width punctuation lie at U+3000 or above, for example 、 at
        // U+3001 and 未 at U+672A, so one such character means that the Chinese note leaked into
        // the output.
        EXPECT_FALSE(std::any_of(run.err.cbegin(), run.err.cend(), [](QChar ch) { return ch.unicode() >= 0x3000; })) << run.err.toStdString();
    }
    // An unknown place ends with the same status as a known place that cannot be opened.
    EXPECT_EQ(runZelvorn({QStringLiteral("open"), QStringLiteral("nowhere")}).status, 1);
}

TEST(QuickVisitLinuxTest, LaunchpadShowsGnomeShellsApplicationGrid)
{
    Sandbox sandbox;
    // The bus has to run before the mock can take GNOME Shell's name on it, and the method has to
    // exist before the row is opened. Each step is asserted, so a broken setup is not mistaken for
    // a missing application grid.
    PrivateBus bus(sandbox, PrivateBus::Kind::Session);
    ASSERT_TRUE(bus.isRunning());
    DBusMock shell(bus, QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"), QStringLiteral("org.gnome.Shell"));
    ASSERT_TRUE(shell.isRunning());
    ASSERT_TRUE(shell.addMethod(QStringLiteral("/org/gnome/Shell"), QStringLiteral("org.gnome.Shell"), QStringLiteral("ShowApplications"), {}, {}, {}));
    ASSERT_TRUE(QuickVisit::available(row("launcher")).ok());
    ASSERT_TRUE(QuickVisit::open(row("launcher")).ok());
    const QList<DBusMock::Call> calls = shell.calls(QStringLiteral("/org/gnome/Shell"));
    // available() ran before open(), yet there is one call, so checking for the grid does not
    // already show it.
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().method, QStringLiteral("ShowApplications"));
}

TEST(QuickVisitMacTest, PathsAndAddressesOpenVerbatim)
{
    Sandbox sandbox(QStringLiteral("macos"));
    sandbox.useStandins({QStringLiteral("/usr/bin/open"), QStringLiteral("/usr/bin/osascript")});
    // Only the system's Terminal, no Launchpad at all, the older Disk Utility.
    for (const char* app : {"System/Applications/Utilities/Terminal.app", "Applications/Utilities/Disk Utility.app",
                            "System/Applications/Utilities/Disk Utility.app"})
        QDir().mkpath(sandbox.path(QStringLiteral("toolroot/")) + QLatin1String(app));
    const QString home = sandbox.path(QStringLiteral("home"));
    // Where an app may live in more than one place, the folders created above decide. Disk Utility
    // exists in both, and the one under /Applications is taken; Terminal exists only under /System
    // and is found there. With no Launchpad present, the launcher row opens Apps.app. The commands
    // carry the real paths, without the toolroot prefix under which the folders were made.
    const QList<QPair<const char*, QStringList>> cases{
        {"desktop",
         {QStringLiteral("osascript"), QStringLiteral("-e"),
          QStringLiteral("tell application \"System Events\" to set visible of every process whose frontmost is false to false")}},
        {"control", {QStringLiteral("open"), QStringLiteral("x-apple.systempreferences:com.apple.ControlCenter-Settings.extension")}},
        {"terminal", {QStringLiteral("open"), QStringLiteral("/System/Applications/Utilities/Terminal.app")}},
        {"launcher", {QStringLiteral("open"), QStringLiteral("/System/Applications/Apps.app")}},
        {"applications", {QStringLiteral("open"), QStringLiteral("/Applications/")}},
        {"documents", {QStringLiteral("open"), home + QStringLiteral("/Documents")}},
        {"settings", {QStringLiteral("open"), QStringLiteral("/System/Applications/System Settings.app")}},
        {"disks", {QStringLiteral("open"), QStringLiteral("/Applications/Utilities/Disk Utility.app")}},
        {"backup", {QStringLiteral("open"), QStringLiteral("x-apple.systempreferences:com.apple.Time-Machine-Settings.extension")}},
    };
    for (const auto& [name, command] : cases) {
        SCOPED_TRACE(name);
        sandbox.clearCalls();
        ASSERT_TRUE(QuickVisit::open(row(name)).ok());
        EXPECT_EQ(waitForCalls(sandbox, 1), QList<QStringList>{command});
    }
    // The desktop folder of the one who is logged in.
    sandbox.clearCalls();
    ASSERT_TRUE(QuickVisit::open(QuickVisit::desktopFolder()).ok());
    // The path is built from the login name and not from the sandbox's home, unlike the documents
    // row above.
    EXPECT_EQ(waitForCalls(sandbox, 1),
              (QList<QStringList>{{QStringLiteral("open"), QStringLiteral("/Users/%1/Desktop/").arg(Platform::current().systemInfo().loginName())}}));
}

// Counts the view's requests to close the window and collects the tabs it asks for. The connected
// lambdas hold a pointer to this object, so it must stay in place and alive while the view can
// still emit.
struct Recorder {
    void listenTo(QuickVisitViewController& view)
    {
        QObject::connect(&view, &QuickVisitViewController::closeWindowAsked, &view, [this] { ++closed; });
        QObject::connect(&view, &QuickVisitViewController::tabAsked, &view, [this](const QString& idStr) { tabs << idStr; });
    }
    int closed = 0;
    QStringList tabs;
};

// Finds a row's button by the name of its operation, for example "doOpenTimemachine" for the
// backup row. These names differ from the command names that row() takes.
CustemButtonView* rowView(const QuickVisitViewController& view, const char* operation)
{
    return findWidget<CustemButtonView>(view, operation);
}

TEST(QuickVisitViewTest, MissingToolsDisableRowsOrFallBackToOurOwnTabs)
{
    Sandbox sandbox;
    LinuxDesktop desktop(sandbox);
    sandbox.setEnv("XDG_SESSION_TYPE", QStringLiteral("wayland"));
    // The terminal is the only tool present, so each other row shows what it does without one.
    sandbox.useStandins({QStringLiteral("x-terminal-emulator")});
    QuickVisitViewController view;
    Recorder recorder;
    recorder.listenTo(view);
    // One button for each of the nine places: desktop, control, terminal, launcher, applications,
    // documents, settings, disks and backup.
    ASSERT_EQ(view.findChildren<CustemButtonView*>().size(), 9);
    // Availability becomes known some time after construction, so the enabled states and tooltips
    // mean nothing before this wait ends.
    ASSERT_TRUE(QTest::qWaitFor([&view] { return view.availabilityKnown(); }, 5000));

    CustemButtonView* backup = rowView(view, "doOpenTimemachine");
    EXPECT_FALSE(backup->isEnabled());
    EXPECT_TRUE(backup->toolTip().contains(QStringLiteral("deja-dup")));
    CustemButtonView* terminal = rowView(view, "doOpenTerminal");
    EXPECT_TRUE(terminal->isEnabled());
    // These three have no tool either, but stay enabled because the program has an answer of its
    // own; the clicks below try two of them.
    for (const char* fallback : {"doBackToDesktop", "doOpenLaunchpad", "doOpenDiskUtiliy"})
        EXPECT_TRUE(rowView(view, fallback)->isEnabled()) << fallback;

    QTest::mouseClick(rowView(view, "doOpenDiskUtiliy"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&recorder] { return !recorder.tabs.isEmpty(); }, 5000));
    EXPECT_EQ(recorder.tabs, QStringList{QStringLiteral("DiskManager")});

    // With no way to show the desktop, the row asks for its own window to be closed instead.
    QTest::mouseClick(rowView(view, "doBackToDesktop"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&recorder] { return recorder.closed == 1; }, 5000));

    QTest::mouseClick(terminal, Qt::LeftButton);
    // Calls were never cleared in this test, so exactly one call also proves that the two
    // fallbacks above started no program.
    EXPECT_EQ(waitForCalls(sandbox, 1), QList<QStringList>{{QStringLiteral("x-terminal-emulator")}});

    QTest::mouseClick(backup, Qt::LeftButton);
    // There is no event to wait for when nothing should happen, so a wrongly started program gets
    // a moment to be recorded.
    QTest::qWait(100);
    EXPECT_EQ(sandbox.calls().size(), 1) << "a disabled row does nothing";
}

TEST(QuickVisitViewTest, TheDesktopFolderLinkOpensItOrSaysWhyNot)
{
    Sandbox sandbox;
    LinuxDesktop desktop(sandbox);
    QuickVisitViewController view;
    auto* link = view.findChild<QPushButton*>(QStringLiteral("desktopButton"));
    ASSERT_NE(link, nullptr);
    // No file manager opener on this PATH.
    QTest::mouseClick(link, Qt::LeftButton);
    // The failure is shown in the view some time after the click, so the label is polled rather
    // than read at once.
    EXPECT_TRUE(QTest::qWaitFor([&view] { return !findWidget<QLabel>(view, "noteLabel")->text().isEmpty(); }, 5000));
    EXPECT_TRUE(findWidget<QLabel>(view, "noteLabel")->text().startsWith(QStringLiteral("无法打开“桌面文件夹”")))
        << findWidget<QLabel>(view, "noteLabel")->text().toStdString();

    // The opener appears while the same view is still open, and the next click finds it: an
    // earlier failure is not remembered.
    sandbox.useStandins({QStringLiteral("xdg-open")});
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(waitForCalls(sandbox, 1), (QList<QStringList>{{QStringLiteral("xdg-open"), desktop.desktop}}));
    // A successful open also clears the note left by the failed one.
    EXPECT_TRUE(findWidget<QLabel>(view, "noteLabel")->text().isEmpty());
}

} // namespace

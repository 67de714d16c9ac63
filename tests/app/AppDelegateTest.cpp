#include "app/AppDelegate.h"
#include "base/settings/PropertyList.h"
#include "base/settings/SettingsStore.h"
#include "ui/StatusAttachedWindow.h"
#include "support/DBusMock.h"
#include "support/FindWidget.h"
#include "support/DesktopSettings.h"
#include "support/HttpServer.h"
#include "support/RunZelvorn.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

AppDelegate::Options noTray()
{
    AppDelegate::Options options;
    options.trayAvailable = false;
    return options;
}

class LaunchTest : public ::testing::Test {
protected:
    void settingsWith(const QVariant& isFirstTime, bool updateServer = true)
    {
        QVariantMap settings{{QStringLiteral("FontLight"), QStringLiteral("Noto Sans CJK SC Light")}};
        if (updateServer)
            settings.insert(QStringLiteral("InstallURL"), server.baseUrl());
        if (isFirstTime.isValid())
            settings.insert(QStringLiteral("IsFristTime"), isFirstTime);
        sandbox.writeFile(SettingsStore::path(), PropertyList::serialize(settings, PropertyList::Format::Xml));
    }
    int launches(int times)
    {
        for (int i = 0; i < times; ++i) {
            AppDelegate delegate(noTray());
            EXPECT_TRUE(delegate.applicationDidFinishLaunching());
            EXPECT_TRUE(delegate.isOpenMainWindow());
        }
        return int(server.requests().size());
    }

    Sandbox sandbox;
    HttpServer server;
};

TEST_F(LaunchTest, FirstRunIsReportedOnce)
{
    settingsWith(QStringLiteral("0"));
    EXPECT_EQ(launches(2), 1);
    EXPECT_TRUE(server.requests().value(0).startsWith(QStringLiteral("/userinfo.php?uid=")));
    EXPECT_EQ(SettingsStore::stringValue(QStringLiteral("IsFristTime")), QStringLiteral("1"));
    EXPECT_EQ(SettingsStore::stringValue(QStringLiteral("FontLight")), QStringLiteral("Noto Sans CJK SC Light")) << "other keys stay";
}

TEST_F(LaunchTest, LaterRunsAndMissingFlagSendNothing)
{
    for (const QVariant& value : {QVariant(QStringLiteral("1")), QVariant()}) {
        settingsWith(value);
        EXPECT_EQ(launches(1), 0);
    }
}

TEST_F(LaunchTest, ABuildWithoutAnUpdateServerReportsNothing)
{
    settingsWith(QStringLiteral("0"), false);
    EXPECT_EQ(launches(1), 0);
}

TEST_F(LaunchTest, StartsOnTheTaskManager)
{
    settingsWith(QStringLiteral("1"));
    AppDelegate delegate(noTray());
    ASSERT_TRUE(delegate.applicationDidFinishLaunching());
    EXPECT_EQ(delegate.typeIdStr(), QStringLiteral("TaskManager"));
    EXPECT_EQ(delegate.mainWC()->currentToolId(), QStringLiteral("TaskManager"));
    EXPECT_TRUE(delegate.mainAttachedWindow()->isVisible());
    EXPECT_NE(delegate.startBarView(), nullptr);
}

TEST_F(LaunchTest, ASecondCopyInTheSameSessionStepsAside)
{
    settingsWith(QStringLiteral("1"));
    AppDelegate first(noTray());
    ASSERT_TRUE(first.applicationDidFinishLaunching());
    first.miniWindowAction();
    AppDelegate second(noTray());
    EXPECT_FALSE(second.applicationDidFinishLaunching());
    EXPECT_EQ(second.mainAttachedWindow(), nullptr) << "no window before stepping aside";
    EXPECT_EQ(second.startBarView(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isOpenMainWindow(); }, 5000)) << "the first copy comes forward";
}

TEST(SingleInstanceProcessTest, SecondProcessExitsZeroAndRaisesTheFirst)
{
    Sandbox sandbox;
    SettingsStore::seedFromBundle();
    SettingsStore::setValue(QStringLiteral("IsFristTime"), QStringLiteral("1"));
    QProcess first;
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(zelvornExecutable(), {});
    ASSERT_TRUE(first.waitForStarted());
    const QString socket = sandbox.runtimeDir() + QStringLiteral("/zelvorn/") + QStringLiteral(ZELVORN_APP_ID) + QStringLiteral(".instance");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 30000));

    QProcess second;
    second.start(zelvornExecutable(), {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    first.waitForFinished(10000);
}

// The processes whose parent is this one and that still run (a zombie has
// ended, it only waits to be reaped).
QList<qint64> runningChildren()
{
    QList<qint64> children;
    const QString self = QString::number(::getpid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces.
        const QString line = QString::fromUtf8(stat.readAll());
        const QStringList fields = line.mid(line.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        if (fields.value(1) == self && fields.value(0) != QLatin1String("Z"))
            children << entry.toLongLong();
    }
    return children;
}

TEST(WindowProcessTest, SigtermEndsTheWindowCleanlyAndLeavesNoChild)
{
    Sandbox sandbox;
    // Every setting the switches follow is there to be followed.
    ASSERT_TRUE(DesktopSettings::use(sandbox));
    PrivateBus system(sandbox, PrivateBus::Kind::System);
    PrivateBus session(sandbox, PrivateBus::Kind::Session);
    SettingsStore::seedFromBundle();
    SettingsStore::setValue(QStringLiteral("IsFristTime"), QStringLiteral("1"));
    // Whatever the window leaves behind is handed to this process.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const QList<qint64> ours = runningChildren();

    QProcess window;
    window.setProcessChannelMode(QProcess::ForwardedChannels);
    window.start(zelvornExecutable(), {});
    ASSERT_TRUE(window.waitForStarted());
    const QString socket = sandbox.runtimeDir() + QStringLiteral("/zelvorn/") + QStringLiteral(ZELVORN_APP_ID) + QStringLiteral(".instance");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 30'000));
    // Past start-up, with every watch in place.
    QTest::qWait(2000);

    window.terminate();
    ASSERT_TRUE(window.waitForFinished(30'000));
    EXPECT_EQ(window.exitStatus(), QProcess::NormalExit) << "the signal is handled, not fatal";
    EXPECT_EQ(window.exitCode(), 0);
    QList<qint64> left;
    const bool noneLeft = QTest::qWaitFor([&] {
        left = runningChildren();
        for (qint64 pid : ours)
            left.removeAll(pid);
        return left.isEmpty();
    }, 3000);
    EXPECT_TRUE(noneLeft) << left.size() << " processes of the window outlived it";
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

class WindowStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SettingsStore::seedFromBundle();
        SettingsStore::setValue(QStringLiteral("IsFristTime"), QStringLiteral("1"));
        ASSERT_TRUE(delegate.applicationDidFinishLaunching());
    }
    Sandbox sandbox;
    AppDelegate delegate{noTray()};
};

TEST_F(WindowStateTest, HidingKeepsTheWindowUntilTheNextShowingRebuildsIt)
{
    QPointer<MainViewController> first = delegate.mainWC();
    delegate.mainWC()->selectTypeButtonAction(findWidgetWith<QPushButton>(delegate.mainWC(), "toolId", QStringLiteral("Cleanup")));
    EXPECT_EQ(delegate.typeIdStr(), QStringLiteral("Cleanup"));

    delegate.miniWindowAction();
    EXPECT_FALSE(delegate.isOpenMainWindow());
    EXPECT_FALSE(delegate.mainAttachedWindow()->isVisible());
    EXPECT_TRUE(first);

    delegate.applicationShouldHandleReopen();
    EXPECT_TRUE(delegate.isOpenMainWindow());
    EXPECT_FALSE(first) << "a fresh controller";
    EXPECT_EQ(delegate.mainWC()->currentToolId(), QStringLiteral("Cleanup")) << "the tool last picked";
}

TEST_F(WindowStateTest, ReopenWhileOpenBringsTheSameWindowForward)
{
    QPointer<MainViewController> controller = delegate.mainWC();
    delegate.applicationShouldHandleReopen();
    delegate.showMainWindow();
    EXPECT_EQ(delegate.mainWC(), controller.data());
    EXPECT_TRUE(delegate.mainAttachedWindow()->isVisible());
}

TEST_F(WindowStateTest, ClosingOrMinimizingLeavesTheProgramRunning)
{
    findWidget<TabBarView>(delegate.mainWC(), "tabView")->clickCloseButton();
    EXPECT_FALSE(delegate.isOpenMainWindow());
    delegate.reOpenWindow();
    EXPECT_TRUE(delegate.isOpenMainWindow());
    findWidget<TabBarView>(delegate.mainWC(), "tabView")->clickMinimizeButton();
    EXPECT_FALSE(delegate.isOpenMainWindow());
    EXPECT_FALSE(delegate.mainAttachedWindow()->isVisible());
}

TEST_F(WindowStateTest, StatusPanelRequests)
{
    delegate.mainWC()->changeTabWithidStr(QStringLiteral("QuickVisit"));
    delegate.changeSelectTypeWithIdStr(QStringLiteral("QuickVisit"));
    delegate.freeUpButtonAction();
    EXPECT_EQ(delegate.mainWC()->currentToolId(), QStringLiteral("TaskManager")) << "open: switch to the task manager";
    EXPECT_EQ(delegate.typeIdStr(), QStringLiteral("TaskManager"));

    delegate.mainWC()->selectTypeButtonAction(findWidgetWith<QPushButton>(delegate.mainWC(), "toolId", QStringLiteral("DiskManager")));
    delegate.miniWindowAction();
    delegate.speedUpButtonAction();
    EXPECT_TRUE(delegate.isOpenMainWindow());
    EXPECT_EQ(delegate.mainWC()->currentToolId(), QStringLiteral("DiskManager")) << "hidden: open on the last tool";
}

TEST_F(WindowStateTest, WithoutATrayALauncherBringsTheWindowBack)
{
    delegate.miniWindowAction();
    QWidget* bubble = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->inherits("BaseWindow") && w->isVisible())
            bubble = w;
    }
    ASSERT_NE(bubble, nullptr);
    QTest::mouseClick(bubble, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(delegate.isOpenMainWindow());
    EXPECT_FALSE(bubble->isVisible());
}

TEST_F(WindowStateTest, AboutAndUpdatePopUpsRunModallyAndAreReused)
{
    QTimer::singleShot(100, [this] { delegate.aboutVC()->closeWindow(); });
    delegate.aboutMenuItemAction();
    QPointer<AboutViewController> about = delegate.aboutVC();
    QTimer::singleShot(100, [this] { delegate.aboutVC()->closeWindow(); });
    delegate.aboutMenuItemAction();
    EXPECT_EQ(delegate.aboutVC(), about.data());
}

} // namespace

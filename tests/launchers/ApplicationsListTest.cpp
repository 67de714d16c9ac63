/*
 * Runs the applications list and the launcher behind it against AppImage files written into a
 * sandbox folder. Scanning happens in the background, so the tests start a scan with
 * getApplications and wait until isScanning turns false before they read rows through names(). The
 * search text is a filter over the scanned entries and outlives later rescans. Launching goes
 * through the platform's workspace and is judged by what the started programs leave behind.
 */
#include "launchers/ApplicationsListModel.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "support/Fixtures.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QStringList names(const ApplicationsListModel& list)
{
    QStringList shown;
    for (int row = 0; row < list.rowCount(); ++row)
        shown << list.index(row, ApplicationsListModel::NameColumn).data().toString();
    return shown;
}

} // namespace

TEST(ApplicationsListTest, SortsByPlainComparisonAndSearchesWithoutCase)
{
    Sandbox sandbox;
    const QString folder = sandbox.path("apps");
    for (const char* name : {"safari", "Zoom", "Sandbox", "Visa", "Atlas"})
        writeProgram(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".AppImage"));

    ApplicationsListModel list;
    QSignalSpy scanning(&list, &ApplicationsListModel::scanningChanged);
    // wait() needs a signal that arrives while it is waiting, so the scan must still be running
    // when it starts; the isScanning check in between shows that it is.
    list.getApplications({folder});
    EXPECT_TRUE(list.isScanning());
    ASSERT_TRUE(scanning.wait(10'000));
    ASSERT_FALSE(list.isScanning());
    // Lower-case names come after every capital.
    EXPECT_EQ(names(list), (QStringList{"Atlas", "Sandbox", "Visa", "Zoom", "safari"}));

    // Of the five names, "Sandbox", "Visa" and "safari" contain "sa" in some mix of cases, and
    // they keep their sorted order. A lone space filters nothing out, just like the empty string.
    list.searchBarAction(QStringLiteral("sA"));
    EXPECT_EQ(names(list), (QStringList{"Sandbox", "Visa", "safari"}));
    list.searchBarAction(QStringLiteral(" "));
    EXPECT_EQ(list.rowCount(), 5);
    list.searchBarAction(QStringLiteral("q"));
    EXPECT_EQ(list.rowCount(), 0);
    list.searchBarAction(QString());
    EXPECT_EQ(list.rowCount(), 5);
}

TEST(ApplicationsListTest, FollowsApplicationsThatComeAndGo)
{
    Sandbox sandbox;
    const QString folder = sandbox.path("apps");
    writeProgram(folder + QStringLiteral("/Atlas.AppImage"));
    writeProgram(folder + QStringLiteral("/Zoom.AppImage"));
    ApplicationsListModel list;
    QSignalSpy scanning(&list, &ApplicationsListModel::scanningChanged);
    list.getApplications({folder});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.isScanning(); }, 10'000));
    list.searchBarAction(QStringLiteral("a"));
    ASSERT_EQ(names(list), (QStringList{"Atlas"}));

    // Removed by the uninstaller or by hand, added by a download: the list
    // follows, and what was searched for stays applied.
    QFile::remove(folder + QStringLiteral("/Atlas.AppImage"));
    writeProgram(folder + QStringLiteral("/Maps.AppImage"));
    // Both conditions are polled together, because the two file changes may be noticed separately
    // and an idle list can still hold the old names.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list.isScanning() && names(list) == QStringList{"Maps"}; }, 10'000)) << names(list).join(' ').toStdString();
    list.searchBarAction(QString());
    EXPECT_EQ(names(list), (QStringList{"Maps", "Zoom"}));
}

TEST(ApplicationsListTest, OpensEntriesThroughGioAndRunsAppImages)
{
    Sandbox sandbox;
    sandbox.useStandins({QStringLiteral("gio")});
    const QString marker = sandbox.path("started");
    // The AppImage is a shell script that creates the marker file, so the marker proves that it
    // really ran.
    const QString appImage = writeProgram(sandbox.path("apps/Tool.AppImage"), "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n");
    const QString entry = sandbox.writeFile("data/applications/tool.desktop", "[Desktop Entry]\nType=Application\nName=Tool\nExec=true\n");

    Workspace& workspace = Platform::current().workspace();
    EXPECT_TRUE(workspace.launchApplication(entry).ok());
    EXPECT_TRUE(workspace.launchApplication(appImage).ok());
    EXPECT_FALSE(workspace.launchApplication(sandbox.path("apps/Missing.AppImage")).ok());
    EXPECT_FALSE(workspace.launchApplication(sandbox.path("data")).ok());

    // Launches are detached, so this polls for up to 5 seconds (100 times 50 ms) until both traces
    // are there.
    for (int i = 0; i < 100 && (!QFile::exists(marker) || sandbox.callsOf("gio").isEmpty()); ++i)
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(marker));
    // One call in all: the desktop entry went through gio, while the AppImage and the two refused
    // paths did not.
    EXPECT_EQ(sandbox.callsOf("gio"), (QList<QStringList>{{"launch", entry}}));
}

/*
 * Drives the uninstall list and the related-files review through their models, with no windows,
 * mostly against real files in a sandbox. The list tests scan a folder, tick rows by number and
 * read back the ticked set, the count line and the select-all image, which have to agree. The
 * review tests fill a model with groups of items and check which paths are marked for deletion and
 * what a removal run reports. Scanning, measuring and removing end in a signal, so the spies are
 * connected before the call that starts the work.
 */
#include "FixtureHome.h"
#include "support/Fixtures.h"
#include "base/format/Format.h"

#include "uninstaller/AsMDeleteExecutor.h"
#include "uninstaller/RelatedAppFilesScanner.h"
#include "uninstaller/RelatedFilesModel.h"
#include "uninstaller/UninstallListModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Ten AppImages named App0..App9 in a folder of their own.
QString tenApplications(Sandbox& sandbox)
{
    FixtureHome fixture(sandbox);
    const QString folder = sandbox.path("ten");
    // Counting from 0 keeps the numbers to one digit, so a search for App1 finds one file; with an
    // App10 it would find two.
    for (int i = 0; i < 10; ++i)
        writeProgram(folder + QStringLiteral("/App%1.AppImage").arg(i));
    return folder;
}

// Blocks until the scan has ended, for at most ten seconds. A failed ASSERT_TRUE leaves only this
// helper and not the calling test, which therefore has to check the row count where it depends on
// it.
void scan(UninstallListModel& list, const QStringList& folders)
{
    // wait() looks for a new emission, so this relies on the scan finishing from the event loop
    // and not inside begimScanFile().
    QSignalSpy finished(&list, &UninstallListModel::scanFinished);
    list.begimScanFile(folders);
    ASSERT_TRUE(finished.wait(10'000));
}

// Says how record() marks an item. Application counts as ticked too, because only Unticked clears
// offeredTicked.
enum class Offer { Application, Ticked, Unticked };

// Makes an item from text alone; no file has to exist at the path. The byte count is parsed from
// the size text, so the two cannot disagree. "/c/App.conf" with "3 KB" gets the name "App.conf".
AppItemRef record(const QString& path, const QString& size, Offer offer = Offer::Ticked)
{
    auto item = std::make_shared<AMAppItem>();
    item->name = QFileInfo(path).fileName();
    item->path = path;
    item->size = size;
    item->bytes = PublicUtilities::volSpaceFromString(size);
    item->isApplication = offer == Offer::Application;
    item->offeredTicked = offer != Offer::Unticked;
    return item;
}

} // namespace

TEST(UninstallListTest, TicksCountLineAndSelectAll)
{
    // Locals are destroyed in reverse order, so the model goes before the sandbox its paths lie
    // in.
    Sandbox sandbox;
    UninstallListModel list;
    scan(list, {tenApplications(sandbox)});
    ASSERT_EQ(list.rowCount(), 10);
    // With nothing ticked the line gives the total alone; the first tick switches it to ticked out
    // of shown.
    EXPECT_EQ(list.countLine().string, "总共: 10 项");
    EXPECT_EQ(list.selectAllImage(), "option_no");
    EXPECT_FALSE(list.uninstallEnabled());

    // Row 4 is ticked first although it is not the lowest, so that the order check below can tell
    // tick order from row order: sorted by row, row 1 would lead.
    for (int row : {4, 1, 7})
        list.clickButtonAction(row);
    EXPECT_EQ(list.countLine().string, "选择了: 3/10 项");
    ASSERT_EQ(list.countLine().runs.size(), 1);
    // The text before the numbers is five characters long, counting the colon and the space, so
    // the bold run begins at the 3.
    EXPECT_EQ(list.countLine().runs.first().start, 5);
    EXPECT_TRUE(list.countLine().runs.first().font->bold());
    EXPECT_EQ(list.selectAllImage(), "option_a");
    EXPECT_TRUE(list.uninstallEnabled());
    // In the order ticked.
    EXPECT_EQ(list.uninstallAppButtonAction().first(), list.showListArr().at(4));

    // From a partial selection the first press ticks all ten rows; the second, with everything
    // ticked, clears them.
    list.selectAllButtonAction();
    EXPECT_EQ(list.uninsatllAppArr().size(), 10);
    EXPECT_EQ(list.selectAllImage(), "option_yes");
    list.selectAllButtonAction();
    EXPECT_TRUE(list.uninsatllAppArr().isEmpty());
    EXPECT_EQ(list.countLine().string, "总共: 10 项");
}

TEST(UninstallListTest, SearchKeepsTicksAndRemovalKeepsWhatStayed)
{
    Sandbox sandbox;
    UninstallListModel list;
    scan(list, {tenApplications(sandbox)});
    // The items are held by pointer because row numbers change with the search and after the
    // removal.
    const AppItemRef first = list.showListArr().at(0);
    const AppItemRef second = list.showListArr().at(1);
    const AppItemRef third = list.showListArr().at(2);
    for (int row : {0, 1, 2})
        list.clickButtonAction(row);

    // The file is called App1.AppImage, so this also shows that the search ignores case.
    list.searchBarAction(QStringLiteral("APP1"));
    EXPECT_EQ(list.rowCount(), 1);
    list.searchBarAction(QStringLiteral("nothing"));
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.uninsatllAppArr().size(), 3);
    // The first number counts ticks, hidden ones included, and the second the rows shown, which is
    // how 3/0 comes about.
    EXPECT_EQ(list.countLine().string, "选择了: 3/0 项");
    EXPECT_EQ(list.selectAllImage(), "option_yes");

    // Two were removed; the third failed (or was kept) and is still there.
    list.completeCleanRelatedFiles({first->path, second->path});
    // Completion drops all ticks, that of the surviving third item too, and no longer applies the
    // search: 10 - 2 = 8 rows are shown, although the last search matched none.
    EXPECT_TRUE(list.uninsatllAppArr().isEmpty());
    EXPECT_EQ(list.rowCount(), 8);
    EXPECT_FALSE(list.allApplications().contains(first));
    EXPECT_FALSE(list.allApplications().contains(second));
    EXPECT_TRUE(list.showListArr().contains(third));
}

TEST(UninstallListTest, RowsAreMeasuredOnceWhenFirstShown)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    writeProgram(sandbox.path("one/Big.AppImage"), QByteArray(4000, '#'));
    UninstallListModel list;
    scan(list, {sandbox.path("one")});
    ASSERT_EQ(list.rowCount(), 1);
    const QModelIndex size = list.index(0, UninstallListModel::SizeColumn);
    // Connected after the scan, so that only changes following the first read of the size are
    // counted.
    QSignalSpy measured(&list, &QAbstractItemModel::dataChanged);
    // The first read returns a placeholder and sets off the measuring. The second read comes
    // before the result and must not set off another, which the single dataChanged at the end
    // confirms.
    EXPECT_EQ(size.data().toString(), "0KB");
    EXPECT_EQ(size.data().toString(), "0KB");
    ASSERT_TRUE(measured.wait(10'000));
    EXPECT_EQ(size.data().toString(), "4 KB");
    EXPECT_EQ(measured.size(), 1);
}

TEST(UninstallListTest, TicksAreIgnoredWhileScanning)
{
    Sandbox sandbox;
    UninstallListModel list;
    const QString folder = tenApplications(sandbox);
    scan(list, {folder});
    QSignalSpy finished(&list, &UninstallListModel::scanFinished);
    // The model counts as scanning as soon as this returns, before the event loop has run. Ticks
    // take effect again once scanFinished has arrived.
    list.refButtonAction();
    EXPECT_TRUE(list.isScan());
    EXPECT_TRUE(list.uninstallAppButtonAction().isEmpty());
    ASSERT_TRUE(finished.wait(10'000));
    list.clickButtonAction(0);
    EXPECT_EQ(list.uninsatllAppArr().size(), 1);
}

TEST(RelatedFilesReviewTest, GroupBoxesFollowTheirItems)
{
    RelatedFilesModel review;
    // Three ticked items here and one of two in the next group make the four paths expected below.
    review.appendGroup({record("/a/App", "2 MB", Offer::Application), record("/c/App.conf", "3 KB"), record("/c/app", "1 KB")});
    review.appendGroup({record("/a/Other", "1 MB", Offer::Application), record("/c/Other-Backups", "5 KB", Offer::Unticked)});
    // What was offered unticked waits for the user.
    EXPECT_EQ(review.selectDeletePath().size(), 4);
    EXPECT_EQ(review.groupCheckImage(0), "option_yes");
    EXPECT_EQ(review.groupCheckImage(1), "option_a");
    EXPECT_EQ(review.index(0, RelatedFilesModel::SizeColumn).data().toString(), "2 MB");

    // An index without a parent stands for a whole group, one with this parent for an item in it.
    // selectRemoveLanguage() takes either kind and toggles what it names.
    const QModelIndex group = review.index(0, 0);
    review.selectRemoveLanguage(review.index(1, RelatedFilesModel::CheckColumn, group));
    EXPECT_EQ(review.groupCheckImage(0), "option_a");
    review.selectRemoveLanguage(group);
    EXPECT_EQ(review.groupCheckImage(0), "option_yes");
    EXPECT_EQ(review.selectDeletePath().size(), 4);

    review.selectRemoveLanguage(group);
    // A partly ticked group is ticked whole first.
    review.selectRemoveLanguage(review.index(1, 0));
    EXPECT_EQ(review.groupCheckImage(1), "option_yes");
    review.selectRemoveLanguage(review.index(1, 0));
    EXPECT_EQ(review.groupCheckImage(0), "option_no");
    EXPECT_EQ(review.groupCheckImage(1), "option_no");
    // With nothing ticked, startRemoval() refuses and returns false instead of starting an empty
    // run.
    EXPECT_FALSE(review.uninstallEnabled());
    EXPECT_FALSE(review.startRemoval());
}

TEST(RelatedFilesReviewTest, ProgressAndCompletionTellWhatStayed)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    // Replaces the real pkexec, so that a removal asking for more rights would be recorded; the
    // end of the test expects no such call.
    sandbox.useStandins({QStringLiteral("pkexec")});
    sandbox.answerAnything(QStringLiteral("pkexec"), {}, 126);
    const QString outsideSearch = fixture.config("bar/bar.conf");
    QList<AppItemRef> items;
    for (const QString& path : {fixture.config("Foo Studio"), sandbox.path("cache/foostudio"), outsideSearch, sandbox.path("state/FOO STUDIO.log")}) {
        // These items do not come from a search, so their location and tick are filled in by hand.
        items << RelatedAppFilesScanner::aConstructItem(path, 0);
        items.last()->location = ItemLocation::of(path);
        items.last()->offeredTicked = true;
    }
    RelatedFilesModel review;
    review.appendGroup(items);

    QSignalSpy progress(&review, &RelatedFilesModel::progressChanged);
    QSignalSpy completed(&review, &RelatedFilesModel::runCompleted);
    ASSERT_TRUE(review.startRemoval());
    ASSERT_TRUE(completed.wait(20'000));
    ASSERT_EQ(progress.size(), 4);
    // A failed item counts as handled too: each of the four adds 100 / 4 = 25, whether it was
    // removed or not.
    const int percents[] = {25, 50, 75, 100};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(progress.at(i).at(0).toInt(), percents[i]);
    EXPECT_EQ(progress.at(2).at(1).toString(), outsideSearch);
    // The bytes the removed items held, the small log included.
    EXPECT_EQ(review.totalSize(), 3000u + 5000u + 3u);
    // The three removed items held 8003 bytes, shown as 8 KB. None of them was an application, so
    // the text opens by saying that none was uninstalled; the failure follows with its path and
    // reason.
    EXPECT_EQ(completed.first().first().toString(),
              QStringLiteral("没有卸载任何应用程序，移除所选文件释放了8 KB磁盘空间。\n有 1 项未能移除：\n%1：不在可移除的范围内").arg(outsideSearch));
    EXPECT_TRUE(QFile::exists(outsideSearch));
    EXPECT_EQ(review.failedItems().size(), 1);
    EXPECT_TRUE(sandbox.callsOf(QStringLiteral("pkexec")).isEmpty());

    // 262'000'000 bytes read as 262 MB, so the units go in steps of 1000; steps of 1024 would give
    // about 250.
    EXPECT_EQ(RelatedFilesModel::completionMessage({QStringLiteral("Foo Studio"), QStringLiteral("Bar")}, 262'000'000, {}),
              QStringLiteral("已卸载“Foo Studio”、“Bar”，释放262 MB磁盘空间。"));
}

TEST(UninstallListTest, FollowsApplicationsThatComeAndGoAndKeepsTicks)
{
    Sandbox sandbox;
    const QString folder = tenApplications(sandbox);
    UninstallListModel list;
    scan(list, {folder});
    list.clickButtonAction(3);
    // The path is remembered because the item's row may change when the list is renewed.
    const QString ticked = list.showListArr().at(3)->path;

    // No rescan is requested after these two changes: the model has to notice them by itself.
    QFile::remove(folder + QStringLiteral("/App9.AppImage"));
    writeProgram(folder + QStringLiteral("/Extra.AppImage"));
    QStringList shown;
    // The list may first show one change without the other, so the wait goes on until both are
    // there and no scan is running. The names are collected afresh on each poll, and the last set
    // is printed if time runs out.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shown.clear();
        for (const AppItemRef& app : list.showListArr())
            shown << QFileInfo(app->path).fileName();
        return !list.isScan() && shown.contains(QStringLiteral("Extra.AppImage")) && !shown.contains(QStringLiteral("App9.AppImage"));
    }, 10'000)) << shown.join(' ').toStdString();
    ASSERT_EQ(list.uninsatllAppArr().size(), 1);
    EXPECT_EQ(list.uninsatllAppArr().first()->path, ticked);
}

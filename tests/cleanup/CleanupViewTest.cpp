/*
 * Drives the cleanup page and its scan dialog through ticking, pausing, moving to the Trash and
 * deleting for good, on real folders in a sandbox. Scans and removals end later and report through
 * the Controller's signals, so a QSignalSpy is set up before the action and waited on before the
 * results are read. ScannedDialog packs the usual start, a dialog whose scan has ended. The checks
 * then compare the model, the widgets found by object name and the files left on disk.
 */
#include "ScanFixture.h"

#include "cleanup/CleanUpViewController.h"
#include "cleanup/DownloadViewController.h"
#include "cleanup/FileTreeModel.h"
#include "cleanup/SystemFolder.h"
#include "support/FindWidget.h"
#include "support/Sandbox.h"
#include "ui/ConfirmViewController.h"
#include "ui/TextImageButton.h"

#include <QLabel>
#include <QPushButton>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTreeView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A dialog of its own controller, scanned to the end.
struct ScannedDialog {
    // doScanWithPath only starts the scan, so the spy has to exist before it or an early finish
    // would be missed. The wait runs the event loop for up to 30 seconds. EXPECT is used because
    // the ASSERT macros return from the function and do not compile in a constructor.
    explicit ScannedDialog(const QString& path)
    {
        QSignalSpy finished(&controller, &Controller::scanFinished);
        dialog.doScanWithPath(path);
        EXPECT_TRUE(finished.wait(30'000));
        EXPECT_FALSE(dialog.isScan());
    }
    // Must stay above the dialog, which is built from it: members are built in this order and
    // destroyed in reverse, so the controller outlives the dialog.
    Controller controller;
    DownloadViewController dialog{controller};
};

// The picture's name stands for the state of the box: option_yes for everything ticked, option_a
// for a part and option_no for nothing.
QString selectAllImage(DownloadViewController& dialog)
{
    return findWidget<QPushButton>(dialog, "selectAllButton")->property("imageName").toString();
}

// True only if both buttons are enabled, so a false result means that at least one of them is off.
bool removalEnabled(DownloadViewController& dialog)
{
    return findWidget<TextImageButton>(dialog, "trashButton")->buttonEnabled()
        && findWidget<TextImageButton>(dialog, "deleteButton")->buttonEnabled();
}

} // namespace

TEST(CleanupViewTest, AnEmptyFolderShowsNothingToRemove)
{
    Sandbox sandbox;
    QDir().mkpath(sandbox.path(QStringLiteral("empty")));
    ScannedDialog scanned(sandbox.path(QStringLiteral("empty")));
    EXPECT_EQ(scanned.dialog.model()->rowCount(), 0);
    EXPECT_FALSE(removalEnabled(scanned.dialog));
    EXPECT_EQ(selectAllImage(scanned.dialog), QStringLiteral("option_no"));
    // isVisibleTo asks whether the area would show if the dialog did. Plain isVisible would be
    // false for any child of a dialog that is not on screen.
    EXPECT_FALSE(findWidget<QWidget>(scanned.dialog, "scanArea")->isVisibleTo(&scanned.dialog));
}

TEST(CleanupViewTest, TicksDriveTheSelectAllBoxAndTheRemovalButtons)
{
    Sandbox sandbox;
    const QString root = sandbox.path(QStringLiteral("dl"));
    makeFile(root + QStringLiteral("/a.zip"), 30);
    makeFile(root + QStringLiteral("/b.zip"), 20);
    // The sizes 30, 20 and 10 fix the order of the rows, which puts the bundle in row 2.
    makeFile(root + QStringLiteral("/Tool.app/Contents/bin"), 10);
    ScannedDialog scanned(root);
    DownloadViewController& dialog = scanned.dialog;

    // A finished scan starts with everything ticked, so the clicks in these tests take ticks away.
    EXPECT_EQ(selectAllImage(dialog), QStringLiteral("option_yes"));
    EXPECT_TRUE(removalEnabled(dialog));
    FileTreeModel* model = dialog.model();
    ASSERT_EQ(model->rowCount(), 3);
    const QModelIndex bundle = model->index(2, 0);
    EXPECT_EQ(FileTreeModel::nodeAt(bundle)->nativeName(), "Tool.app");
    EXPECT_EQ(model->rowCount(bundle), 0); // a bundle is one row
    EXPECT_EQ(model->index(2, FileTreeModel::Size).data().toString(), QStringLiteral("10 B"));

    // Unticks a.zip, the largest, and leaves two of the three rows ticked.
    dialog.clickCheckBox(dialog.rootNodeArr().first());
    EXPECT_EQ(selectAllImage(dialog), QStringLiteral("option_a"));
    EXPECT_TRUE(removalEnabled(dialog));
    dialog.setAllSelectOrNoSelect(); // partly: ticks everything
    EXPECT_EQ(selectAllImage(dialog), QStringLiteral("option_yes"));
    // With everything ticked the same call clears all ticks, so from a partly ticked list it takes
    // two calls to get to none.
    dialog.setAllSelectOrNoSelect();
    EXPECT_EQ(selectAllImage(dialog), QStringLiteral("option_no"));
    EXPECT_FALSE(removalEnabled(dialog));
}

TEST(CleanupViewTest, PauseFlipsItsTitleAndLetsTicksThrough)
{
    Sandbox sandbox;
    const QString root = sandbox.path(QStringLiteral("dl"));
    makeFile(root + QStringLiteral("/a"), 3);
    Controller controller;
    // Built by hand, because ScannedDialog would wait for the end and leave no running scan to
    // pause.
    DownloadViewController dialog(controller);
    dialog.doScanWithPath(root);
    EXPECT_TRUE(dialog.isScan());
    dialog.pauseButtonAction();
    EXPECT_FALSE(dialog.isScan());
    // The caption names what the next click does: "continue" while paused, and "pause" again once
    // the scan runs.
    EXPECT_EQ(findWidget<TextImageButton>(dialog, "pauseButton")->captionText(), QStringLiteral("继续"));
    dialog.pauseButtonAction();
    EXPECT_TRUE(dialog.isScan());
    EXPECT_EQ(findWidget<TextImageButton>(dialog, "pauseButton")->captionText(), QStringLiteral("暂停"));
    // isScan is false during a pause as well, so waiting for it marks the end only because the
    // scan has been resumed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isScan(); }, 30'000));
    EXPECT_EQ(dialog.rootNodeArr().size(), 1);
}

TEST(CleanupViewTest, TheProgressDialogClosesAtTheEndUnlessSomethingFailed)
{
    Sandbox sandbox;
    makeFile(QDir::homePath() + QStringLiteral("/old.iso"), 10);
    makeFile(QDir::homePath() + QStringLiteral("/Downloads/keep"), 10);
    {
        makeFile(sandbox.path(QStringLiteral("dl/x")), 5);
        ScannedDialog scanned(sandbox.path(QStringLiteral("dl")));
        QSignalSpy finished(&scanned.controller, &Controller::removeFinished);
        // Answers yes in place of the user, so no question waits for a click.
        scanned.dialog.setDeletionQuestion([](ConfirmViewController&) { return true; });
        scanned.dialog.deleteFiles();
        EXPECT_TRUE(scanned.dialog.isRemove());
        // A QPointer turns null when its object is deleted, which lets the test watch the dialog
        // go without touching freed memory.
        QPointer<ProgressViewController> progress = scanned.dialog.progressView();
        ASSERT_TRUE(progress);
        ASSERT_TRUE(finished.wait(30'000));
        // The dialog may go a little after removeFinished, so it gets up to five seconds more.
        EXPECT_TRUE(QTest::qWaitFor([&] { return progress.isNull(); }, 5000));
        EXPECT_FALSE(scanned.dialog.isRemove());
        EXPECT_TRUE(scanned.dialog.rootNodeArr().isEmpty());
    }
    {
        // The home folder's Downloads is protected and cannot go.
        ScannedDialog scanned(QDir::homePath());
        QSignalSpy finished(&scanned.controller, &Controller::removeFinished);
        scanned.dialog.moveFileToTarsh();
        QPointer<ProgressViewController> progress = scanned.dialog.progressView();
        ASSERT_TRUE(finished.wait(30'000));
        // Gives a pending close the chance to happen, so a dialog that is still there afterwards
        // was really kept open.
        QCoreApplication::processEvents();
        ASSERT_TRUE(progress);
        EXPECT_EQ(findWidget<QLabel>(progress.data(), "failedLabel")->text(), QStringLiteral("1 个项目未能移除"));
        // old.iso is gone and the protected Downloads is the one entry left, matching the one
        // failure in the label.
        EXPECT_EQ(scanned.dialog.rootNodeArr().size(), 1);
        progress->stopButtonAction(); // now closes it
        EXPECT_TRUE(QTest::qWaitFor([&] { return progress.isNull(); }, 5000));
    }
}

TEST(CleanupViewTest, DeletingForGoodAsksFirstWithCancelAsTheAnswerByDefault)
{
    Sandbox sandbox;
    const QString root = sandbox.path(QStringLiteral("dl"));
    makeFile(root + QStringLiteral("/movies/a.mkv"), 3000);
    makeFile(root + QStringLiteral("/notes.txt"), 500);
    struct Case {
        const char* what;
        std::function<void(ConfirmViewController&)> answer;
        bool removed;
    };
    // The order matters: the files are made once before the loop, so the case that really deletes
    // them has to come last.
    const QList<Case> cases{
        {"cancel", [](ConfirmViewController& q) { q.choose(false); }, false},
        {"Return keeps everything", [](ConfirmViewController& q) { QTest::keyClick(&q, Qt::Key_Return); }, false},
        {"the window closed without an answer", [](ConfirmViewController&) {}, false},
        {"delete for good", [](ConfirmViewController& q) { q.choose(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScannedDialog scanned(root);
        QString asked;
        // Stands in for showing the question: it notes the texts, plays the case's answer and
        // returns what the question then holds. If nothing was chosen, chosenToAct has to stay
        // false.
        scanned.dialog.setDeletionQuestion([&](ConfirmViewController& question) {
            asked = question.title() + QLatin1Char('|') + question.message() + QLatin1Char('|') + question.actionTitle();
            c.answer(question);
            return question.chosenToAct();
        });
        QSignalSpy finished(&scanned.controller, &Controller::removeFinished);
        scanned.dialog.deleteFiles();
        // The count is of top entries, so movies with its file is one item and notes.txt the
        // other. Their 3000 + 500 bytes make the 3.50 KB.
        EXPECT_EQ(asked, QStringLiteral("彻底清除所选项目？|将永久删除 2 个项目，共 3.50 KB。删除后无法恢复，也不会放入废纸篓。|彻底清除"));
        // A refusal must not even start a removal, so this is checked at once and the wait below
        // is only for the case that deletes.
        EXPECT_EQ(scanned.dialog.isRemove(), c.removed);
        if (c.removed) {
            ASSERT_TRUE(finished.wait(30'000));
        }
        EXPECT_EQ(QFileInfo::exists(root + QStringLiteral("/movies/a.mkv")), !c.removed);
        EXPECT_EQ(QFileInfo::exists(root + QStringLiteral("/notes.txt")), !c.removed);
    }
    // Moving to the Trash can be undone: no question.
    makeFile(root + QStringLiteral("/notes.txt"), 500);
    ScannedDialog scanned(root);
    bool askedForTrash = false;
    // The assignment both sets the flag and answers yes, so an unwanted question would show up in
    // the flag instead of stopping the run.
    scanned.dialog.setDeletionQuestion([&](ConfirmViewController&) { return askedForTrash = true; });
    QSignalSpy finished(&scanned.controller, &Controller::removeFinished);
    scanned.dialog.moveFileToTarsh();
    ASSERT_TRUE(finished.wait(30'000));
    EXPECT_FALSE(askedForTrash);
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/notes.txt")));
}

TEST(CleanupViewTest, TheScanSaysWhatItFoundAndARunLeavesNoHighlightBehind)
{
    Sandbox sandbox;
    const QString root = sandbox.path(QStringLiteral("dl"));
    makeFile(root + QStringLiteral("/movies/a.mkv"), 3000);
    makeFile(root + QStringLiteral("/movies/b.mkv"), 100);
    makeFile(root + QStringLiteral("/notes.txt"), 500);
    ScannedDialog scanned(root);
    // Every entry at every level, and the bytes of the top ones.
    EXPECT_EQ(scanned.dialog.summaryText(), QStringLiteral("共 4 项，3.60 KB"));

    // Only a.mkv goes: its folder shrinks below notes.txt, and the figures
    // count what is left.
    FileNode* movies = child(scanned.dialog.rootNodeArr(), "movies");
    ASSERT_TRUE(movies);
    // Takes away two ticks, which leaves movies partly ticked with a.mkv as the only file to go.
    scanned.dialog.clickCheckBox(child(scanned.dialog.rootNodeArr(), "notes.txt"));
    scanned.dialog.clickCheckBox(child(movies->children(), "b.mkv"));
    QTreeView* tree = scanned.dialog.findChild<QTreeView*>();
    ASSERT_TRUE(tree);
    // Sets a highlight by hand, since the checks after the run would mean nothing if there had
    // never been one.
    tree->setCurrentIndex(scanned.dialog.model()->index(0, FileTreeModel::Name));
    QSignalSpy finished(&scanned.controller, &Controller::removeFinished);
    scanned.dialog.moveFileToTarsh();
    ASSERT_TRUE(finished.wait(30'000));
    EXPECT_FALSE(tree->currentIndex().isValid());
    EXPECT_TRUE(tree->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/movies/a.mkv")));
    // The folder was only partly ticked, so its node stays and the pointer taken before the run
    // still holds: 3100 - 3000 = 100 bytes.
    EXPECT_EQ(movies->size, 100u);
    ASSERT_EQ(scanned.dialog.rootNodeArr().size(), 2);
    // 500 bytes now beat 100, so the rows have been sorted again after the removal.
    EXPECT_EQ(scanned.dialog.rootNodeArr().first()->nativeName(), "notes.txt");
    // movies, b.mkv and notes.txt are left. Their 100 + 500 bytes are below 1000 and so are shown
    // in plain bytes.
    EXPECT_EQ(scanned.dialog.summaryText(), QStringLiteral("共 3 项，600 B"));
}

TEST(CleanupViewTest, ADownloadFolderThatIsTheHomeIsNeverScanned)
{
    Sandbox sandbox;
    makeFile(QDir::homePath() + QStringLiteral("/.ssh/id_ed25519"), 10);
    // What xdg-user-dirs-update writes once ~/Downloads was deleted.
    sandbox.writeFile(QStringLiteral("config/user-dirs.dirs"), "XDG_DOWNLOAD_DIR=\"$HOME\"\n");
    // Makes sure the setup took hold, as a download folder elsewhere would leave the refusal
    // untested. cleanPath evens out spellings such as a slash at the end.
    ASSERT_EQ(QDir::cleanPath(DownloadViewController::downloadsPath()), QDir::homePath());
    CleanUpViewController page;
    page.cleanDownload();
    EXPECT_EQ(page.noteText(), SystemFolder::whyNotToClean(DownloadViewController::downloadsPath()));
    EXPECT_FALSE(page.noteText().isEmpty());
    // No dialog was made, so no scan can have begun. The page shows the reason as its note
    // instead.
    EXPECT_EQ(page.downloadView(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(QDir::homePath() + QStringLiteral("/.ssh/id_ed25519")));
}

TEST(CleanupViewTest, EmptyingTheTrashNeedsNoPermissionHere)
{
    Sandbox sandbox;
    sandbox.useStandins({QStringLiteral("gio")});
    sandbox.answerAnything(QStringLiteral("gio"), {}, 0);
    sandbox.writeFile(QStringLiteral("proc/self/mounts"), {});
    sandbox.setEnv("ZELVORN_PROC_ROOT", sandbox.path(QStringLiteral("proc")));
    CleanUpViewController page;
    EXPECT_EQ(findWidget<QPushButton>(page, "cleanBut")->text(), QStringLiteral("清理"));
    EXPECT_EQ(findWidget<QPushButton>(page, "emptyBut")->text(), QStringLiteral("清空"));
    QSignalSpy emptied(&page, &CleanUpViewController::trashEmptied);
    page.emptyTrash();
    ASSERT_TRUE(emptied.wait(30'000));
    EXPECT_TRUE(emptied.first().first().toBool());
    EXPECT_EQ(sandbox.callsOf(QStringLiteral("gio")).size(), 1);
}

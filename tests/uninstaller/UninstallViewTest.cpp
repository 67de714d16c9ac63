/*
 * Runs the uninstall windows against a sandboxed home, where a ticked application leads to a
 * review, the review to a progress dialog, and its OK button back to the list. The presenter
 * callbacks hand each dialog's pointer to the test, which then drives it directly; they have to be
 * set before the action that opens the dialog. The second test works on a program that is really
 * running and answers the question whether to end it, once with no and once with yes.
 */
#include "FixtureHome.h"

#include "support/FindWidget.h"
#include "ui/TextImageButton.h"
#include "uninstaller/AMRelatedFilesViewController.h"
#include "uninstaller/RelatedFilesModel.h"
#include "uninstaller/UninstallListModel.h"
#include "uninstaller/UninstallProgressViewController.h"
#include "uninstaller/UninstallViewController.h"

#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "ui/ConfirmViewController.h"
#include "uninstaller/AppCatalogue.h"
#include "uninstaller/AppPaths.h"
#include <QProcess>
#include <gtest/gtest.h>

// From a tick in the list to the completion message and back to the list,
// with the dialogs shown without their modal runs.
TEST(UninstallViewTest, UninstallsATickedApplicationWithItsFiles)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    UninstallViewController view;
    UninstallListModel* list = view.model();
    // The view starts its first scan by itself. Connecting here is still in time, as the end of
    // the scan is reported from the event loop.
    QSignalSpy scanned(list, &UninstallListModel::scanFinished);
    ASSERT_TRUE(scanned.wait(20'000));
    EXPECT_FALSE(findWidget<TextImageButton>(view, "uninstallButton")->buttonEnabled());

    // The row is looked up by path, since no order is assumed. If the AppImage is not listed, -1
    // remains and the assertion after the loop stops the test before it is used as a row.
    int row = -1;
    for (int i = 0; i < list->rowCount(); ++i) {
        if (list->showListArr().at(i)->path == fixture.studioAppImage)
            row = i;
        // The distribution's own applications are not offered.
        EXPECT_NE(list->showListArr().at(i)->path, fixture.pkgEntry);
    }
    ASSERT_GE(row, 0);
    list->clickButtonAction(row);
    EXPECT_TRUE(findWidget<TextImageButton>(view, "uninstallButton")->buttonEnabled());
    EXPECT_TRUE(findWidget<QLabel>(view, "countLabel")->text().contains(QStringLiteral("选择了")));

    AMRelatedFilesViewController* shown = nullptr;
    view.setReviewPresenter([&](AMRelatedFilesViewController* review) { shown = review; });
    view.uninstallAppButtonAction();
    ASSERT_TRUE(shown);
    // The search is already under way when the spy is connected; its end arrives through the event
    // loop, which runs only in the wait below.
    QSignalSpy found(shown->model(), &RelatedFilesModel::searchFinished);
    ASSERT_TRUE(found.wait(20'000));
    // Only what is surely Foo Studio's starts ticked.
    const QList<AppItemRef> group = shown->model()->allRelaltedFiles().value(0);
    // The group holds the application itself besides its leftovers, hence one more.
    EXPECT_EQ(group.size(), fixture.studioLeftovers.size() + 1);
    EXPECT_EQ(shown->model()->selectDeletePath().size(), group.size() - fixture.studioUnticked.size());
    EXPECT_TRUE(findWidget<TextImageButton>(shown, "deleteButton")->buttonEnabled());

    UninstallProgressViewController* progress = nullptr;
    shown->setProgressPresenter([&](UninstallProgressViewController* dialog) { progress = dialog; });
    QSignalSpy completed(shown->model(), &RelatedFilesModel::runCompleted);
    shown->clickedDeleteBtn();
    ASSERT_TRUE(completed.wait(20'000));
    ASSERT_TRUE(progress);
    // The dialog that showed the progress also carries the final message, so there is no further
    // window to catch.
    EXPECT_TRUE(progress->isShowingEnd());
    EXPECT_TRUE(progress->message().startsWith(QStringLiteral("已卸载“Foo Studio”，释放"))) << progress->message().toStdString();
    EXPECT_FALSE(QFileInfo::exists(fixture.studioAppImage));
    for (const QString& path : fixture.studioUnticked)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();

    // Nothing is waited for after the confirmation: the tick, the list entry and the button must
    // be up to date when this returns.
    progress->okButtonAction();
    EXPECT_TRUE(list->uninsatllAppArr().isEmpty());
    for (const AppItemRef& app : list->allApplications())
        EXPECT_NE(app->path, fixture.studioAppImage);
    EXPECT_FALSE(findWidget<TextImageButton>(view, "uninstallButton")->buttonEnabled());
}

TEST(UninstallViewTest, ARunningApplicationIsNamedAndEndedOnlyWhenTheUserSaysSo)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    QProcess bar;
    ASSERT_TRUE(fixture.startBar(bar));
    AppItemRef application;
    // The catalogue returns its items directly, so unlike the list model it needs no signal to
    // wait for.
    for (const AppItemRef& app : AppCatalogue::scan(PublicUtilities::applicationPaths())) {
        if (app->path == fixture.barFolder)
            application = app;
    }
    ASSERT_TRUE(application);

    // Refusal has to come first: it must leave the process and its files as they were, and the
    // second pass then removes them.
    for (const bool end : {false, true}) {
        SCOPED_TRACE(end ? "end it" : "keep it");
        // A new review for each pass, so that nothing of the refused run carries over.
        AMRelatedFilesViewController review;
        QSignalSpy found(review.model(), &RelatedFilesModel::searchFinished);
        review.showApplications({application});
        ASSERT_TRUE(found.wait(20'000));
        const QModelIndex group = review.model()->index(0, RelatedFilesModel::NameColumn);
        EXPECT_EQ(group.data().toString(), QStringLiteral("Bar（正在运行）"));
        // Its own row says where it is, in full in the tool tip.
        const QModelIndex row = review.model()->index(0, RelatedFilesModel::NameColumn, review.model()->index(0, 0));
        EXPECT_EQ(row.data().toString(), QStringLiteral("Bar（正在运行）  ·  ~/Applications"));
        EXPECT_EQ(row.data(Qt::ToolTipRole).toString(), fixture.barFolder);
        QString asked;
        // The return value decides whether the run goes ahead. The title is noted in both passes,
        // as the question must be asked whatever the answer.
        review.setEndingQuestion([&](ConfirmViewController& question) {
            asked = question.title();
            return end;
        });
        UninstallProgressViewController* progress = nullptr;
        review.setProgressPresenter([&](UninstallProgressViewController* dialog) { progress = dialog; });
        QSignalSpy completed(review.model(), &RelatedFilesModel::runCompleted);
        review.clickedDeleteBtn();
        EXPECT_EQ(asked, QStringLiteral("“Bar”正在运行"));
        // After a refusal the run must not complete, so this wait is meant to time out and is kept
        // to one second.
        EXPECT_EQ(completed.wait(end ? 20'000 : 1'000), end);
        // waitForFinished() also returns false for a process that has already ended, which is why
        // the state is looked at first. With a timeout of 0 it only polls.
        EXPECT_EQ(bar.state() == QProcess::NotRunning || bar.waitForFinished(end ? 5000 : 0), end);
        EXPECT_EQ(QFileInfo::exists(fixture.barFolder), !end);
        EXPECT_EQ(QFileInfo::exists(fixture.config("bar")), !end);
    }
}

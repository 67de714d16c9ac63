/*
 * Exercises the autostart list at three levels: the item store with its table model, the window
 * around them, and the command line. Each test starts with an AutostartSandbox, fills it with
 * .desktop entries and then checks what the rows, the files on disk or the JSON output show. Scans
 * finish asynchronously, so the tests start one, let the event loop run until the store is idle,
 * and only then read the model. After a removal or an outside change they wait again, because the
 * rows follow the files with a delay.
 */
#include "AutostartSandbox.h"

#include "startup/StartupItems.h"
#include "startup/StartupItemsModel.h"
#include "base/InterfaceLanguage.h"
#include "startup/StartupItemsViewController.h"
#include "support/FindWidget.h"
#include "support/RunZelvorn.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTranslator>

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Reads the names through the model's default display role, so the result holds the text a user
// sees, including the suffix that a broken entry gets, in row order.
QStringList shownNames(const StartupItemsModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, StartupItemsModel::NameColumn).data().toString();
    return names;
}

// Runs the event loop until the store is idle and returns false after 5 seconds. It returns true
// at once when no scan is running, so start the scan before calling it; otherwise the rows read
// next may be old ones.
bool waitForScan(StartupItems& items)
{
    return QTest::qWaitFor([&items] { return !items.isScan(); }, 5000);
}

TEST(StartupItemsTest, RowsShowBrokenEntriesGreyedAndRemovable)
{
    AutostartSandbox sandbox;
    sandbox.writeUserEntry(QStringLiteral("a.desktop"), "Name=Works\nExec=/bin/true\n");
    sandbox.writeUserEntry(QStringLiteral("b.desktop"), "Name=Broken\nExec=/no/such/program\n");
    StartupItems items;
    StartupItemsModel model(&items);
    items.updateLoginItemsList();
    EXPECT_TRUE(items.isScan());
    EXPECT_EQ(model.rowCount(), 0) << "no rows while the scan runs";
    items.updateLoginItemsList(); // ignored while the scan runs
    ASSERT_TRUE(waitForScan(items));
    // The second program path does not exist, so its row stays in the list but carries the suffix.
    // Both names appear once although the update was asked for twice.
    EXPECT_EQ(shownNames(model), (QStringList{QStringLiteral("Works"), QStringLiteral("Broken（已失效）")}));
    EXPECT_FALSE(model.index(1, 0).data(StartupItemsModel::ResolvableRole).toBool());
    EXPECT_EQ(model.index(1, StartupItemsModel::RemoveColumn).data().toString(), QStringLiteral("移除"));

    // The spy is set up before the removal so that it is connected for the scan that follows.
    // QSignalSpy::wait needs an emission that arrives while it waits, so scanFinished has to come
    // from the event loop and not from within removeItem.
    QSignalSpy finished(&items, &StartupItems::scanFinished);
    // Index 1 is the broken entry: allItems() and the model's rows are expected to share one
    // order.
    items.removeItem(items.allItems().at(1));
    ASSERT_TRUE(finished.wait(5000));
    ASSERT_TRUE(waitForScan(items));
    EXPECT_EQ(shownNames(model), QStringList{QStringLiteral("Works")});
}

TEST(StartupItemsTest, ChangesMadeByAnotherProcessShowUp)
{
    AutostartSandbox sandbox;
    // The user's autostart folder does not exist yet: its creation is seen too.
    StartupItems items;
    StartupItemsModel model(&items);
    items.getAllItmes();
    items.updateLoginItemsList();
    // The first, empty scan has to be over before the file is made, so that the row seen later can
    // only come from the change on disk.
    ASSERT_TRUE(waitForScan(items));
    EXPECT_EQ(model.rowCount(), 0);

    // The file is prepared outside the autostart folder. This text carries its own group header,
    // which the texts given to writeUserEntry leave out.
    const QString source = sandbox.writeFile(QStringLiteral("home/late.desktop"), "[Desktop Entry]\nType=Application\nName=Late\nExec=/bin/true\n");
    QProcess copy;
    // With sh -c, the first argument after the script becomes $0, so "sh" fills that place, the
    // user folder is $1 and the source file is $2. A child process makes the change, so nothing in
    // this process tells the store about it.
    copy.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("mkdir -p \"$1\" && cp \"$2\" \"$1/\""), QStringLiteral("sh"),
                                           sandbox.userFolder(), source});
    ASSERT_TRUE(copy.waitForFinished(5000));
    // No update is requested here. The row must appear because the store noticed the new folder
    // and the file in it.
    EXPECT_TRUE(QTest::qWaitFor([&model] { return shownNames(model) == QStringList{QStringLiteral("Late")}; }, 5000))
        << shownNames(model).join(QLatin1Char(',')).toStdString();

    // The file stays in place but now says Hidden=true, which the desktop entry format treats as
    // deleted, so the row has to go. The wait also asks for an idle store, so a count taken in
    // mid-scan does not pass.
    sandbox.writeUserEntry(QStringLiteral("late.desktop"), "Name=Late\nHidden=true\n");
    EXPECT_TRUE(QTest::qWaitFor([&model, &items] { return !items.isScan() && model.rowCount() == 0; }, 5000));
}

TEST(StartupItemsTest, AFailedAddIsReportedAndTheListReadAgain)
{
    AutostartSandbox sandbox;
    StartupItems items;
    QSignalSpy failed(&items, &StartupItems::actionFailed);
    QSignalSpy finished(&items, &StartupItems::scanFinished);
    // Nothing was created at this path, so the add must fail. Both spies are already listening by
    // then.
    items.addItem(sandbox.path(QStringLiteral("home/none")));
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_TRUE(failed.first().first().toString().contains(QStringLiteral("does not exist")));
    // This wait begins after the failure was reported, so the new scan has to finish later than
    // actionFailed for the test to pass.
    EXPECT_TRUE(finished.wait(5000));
}

// Sends a real mouse click to the remove cell of a row. visualRect gives viewport coordinates, so
// the event goes to the viewport and not to the table. The point lies 20 pixels in from the cell's
// right edge: for a cell of width 100 starting at x 380 the centre is 429, and adding 50 - 20
// gives 459.
void clickRemove(StartupItemsViewController& view, int row)
{
    QTableView* list = findWidget<QTableView>(view, "listTableView");
    const QRect cell = list->visualRect(list->model()->index(row, StartupItemsModel::RemoveColumn));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center() + QPoint(cell.width() / 2 - 20, 0));
}

TEST(StartupItemsViewTest, RemoveTakesTheClickedRowNotTheSelectedOne)
{
    AutostartSandbox sandbox;
    const QString first = sandbox.writeUserEntry(QStringLiteral("a.desktop"), "Name=First\nExec=/bin/true\n");
    sandbox.writeUserEntry(QStringLiteral("b.desktop"), "Name=Gone\nExec=/no/such/program\n");
    const QString third = sandbox.writeUserEntry(QStringLiteral("c.desktop"), "Name=Third\nExec=/bin/false\n");
    StartupItemsViewController view;
    // A fixed size settles the column layout, on which the check of the link's right edge below
    // depends.
    view.resize(480, 364);
    view.show();
    view.updateLoginItemsList();
    ASSERT_TRUE(waitForScan(*view.startupItems()));
    ASSERT_EQ(view.model()->rowCount(), 3);
    // The link is within the table, where a person can click it.
    const QRect link = findWidget<QTableView>(view, "listTableView")->visualRect(view.model()->index(0, StartupItemsModel::RemoveColumn));
    EXPECT_LE(link.right(), findWidget<QTableView>(view, "listTableView")->viewport()->width());

    // Selection and click point at different rows. If removal went by the selection, First would
    // lose its file and the check on it below would fail.
    findWidget<QTableView>(view, "listTableView")->selectRow(0);
    clickRemove(view, 2);
    EXPECT_TRUE(QTest::qWaitFor([&third] { return !QFileInfo::exists(third); }, 5000));
    EXPECT_TRUE(QFileInfo::exists(first));

    // The broken entry below the first can be removed too.
    ASSERT_TRUE(QTest::qWaitFor([&view] { return !view.startupItems()->isScan() && view.model()->rowCount() == 2; }, 5000));
    findWidget<QTableView>(view, "listTableView")->selectRow(0);
    clickRemove(view, 1);
    EXPECT_TRUE(QTest::qWaitFor([&view] { return !view.startupItems()->isScan() && view.model()->rowCount() == 1; }, 5000));
    EXPECT_EQ(shownNames(*view.model()), QStringList{QStringLiteral("First")});
}

TEST(StartupItemsViewTest, TheChooserAddsAFolderAndCancellingAddsNothing)
{
    AutostartSandbox sandbox;
    const QString folder = sandbox.path(QStringLiteral("home/Projects"));
    QDir().mkpath(folder);
    StartupItemsViewController view;
    view.show();

    view.addButtonAction();
    ASSERT_NE(view.fileChooser(), nullptr);
    view.fileChooser()->reject();
    // Nothing signals that no entry was added, so the test gives a wrongly started add 200 ms to
    // show itself.
    QTest::qWait(200);
    // Passes when the user folder is missing and also when it exists but is empty; only an entry
    // in it fails the check.
    EXPECT_FALSE(QDir(sandbox.userFolder()).exists() && !QDir(sandbox.userFolder()).isEmpty());

    view.addButtonAction();
    ASSERT_NE(view.fileChooser(), nullptr);
    view.fileChooser()->setDirectory(sandbox.path(QStringLiteral("home")));
    view.fileChooser()->selectFile(folder);
    // QFileDialog declares accept() as protected, so it is called by name through the meta-object,
    // where it is a slot inherited from QDialog.
    QMetaObject::invokeMethod(view.fileChooser(), "accept");
    EXPECT_TRUE(QTest::qWaitFor([&view, &folder] {
        return !view.startupItems()->isScan() && view.model()->rowCount() == 1
            && view.model()->index(0, 0).data(StartupItemsModel::PathRole).toString() == folder;
    }, 5000));
}

TEST(StartupItemsViewTest, TheChooserSpeaksTheWindowsLanguage)
{
    AutostartSandbox sandbox;
    // The translator works for the whole application, so it is removed at the end; otherwise later
    // tests would see Chinese texts from Qt.
    QTranslator* translator = InterfaceLanguage::installQtTranslations(InterfaceLanguage::Language::Chinese);
    ASSERT_NE(translator, nullptr) << "Qt's catalogues are installed with ./dev deps";
    StartupItemsViewController view;
    view.show();
    view.addButtonAction();
    QFileDialog* chooser = view.fileChooser();
    ASSERT_NE(chooser, nullptr);
    // Finds the labels by the object names Qt gives them inside its own file dialog, so the
    // chooser must be Qt's widget dialog and not a native one.
    const auto label = [chooser](const char* name) { return chooser->findChild<QLabel*>(QLatin1String(name))->text(); };
    // One character from the main block of Chinese ideographs is enough, so the test does not
    // depend on the exact wording of Qt's translation.
    const auto chinese = [](const QString& text) {
        return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
    };
    // Qt's own words: "Look in:", "File name:", "Files of type:", "Cancel".
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
        EXPECT_TRUE(chinese(label(name))) << name << ": " << label(name).toStdString();
    const QDialogButtonBox* buttons = chooser->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), QStringLiteral("添加")) << "our own word stays";
    chooser->reject();
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

TEST(StartupCliTest, ListAddAndRemove)
{
    AutostartSandbox sandbox;
    sandbox.writeSystemEntry(QStringLiteral("agent.desktop"), "Name=Agent\nExec=/bin/true\n");
    // Two entries share a name on purpose: removing by name must then be refused, while the file
    // name still tells them apart.
    sandbox.writeUserEntry(QStringLiteral("one.desktop"), "Name=Twin\nExec=/bin/echo\n");
    sandbox.writeUserEntry(QStringLiteral("two.desktop"), "Name=Twin\nExec=/bin/cat\n");
    const QString notes = sandbox.writeFile(QStringLiteral("home/notes.txt"), "n");

    ZelvornRun run = runZelvorn({QStringLiteral("startup"), QStringLiteral("--json")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QJsonArray rows = QJsonDocument::fromJson(run.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 3);
    const QJsonObject agent = rows[0].toObject();
    EXPECT_EQ(agent[QStringLiteral("name")], QStringLiteral("Agent"));
    EXPECT_EQ(agent[QStringLiteral("path")], QStringLiteral("/bin/true"));
    EXPECT_EQ(agent[QStringLiteral("file")], sandbox.systemFolder() + QStringLiteral("/agent.desktop"));
    EXPECT_EQ(agent[QStringLiteral("system")], true);
    EXPECT_EQ(agent[QStringLiteral("resolvable")], true);

    // The target is a plain text file, so add must take more than programs.
    EXPECT_EQ(runZelvorn({QStringLiteral("startup"), QStringLiteral("add"), notes}).status, 0);
    run = runZelvorn({QStringLiteral("startup"), QStringLiteral("remove"), QStringLiteral("Twin")});
    EXPECT_EQ(run.status, 1) << "two entries share the name";
    // The message has to name the files, since a file name is what the next call uses to pick one
    // of the twins.
    EXPECT_TRUE(run.err.contains(QStringLiteral("one.desktop")));
    EXPECT_EQ(runZelvorn({QStringLiteral("startup"), QStringLiteral("remove"), QStringLiteral("two.desktop")}).status, 0);
    EXPECT_EQ(runZelvorn({QStringLiteral("startup"), QStringLiteral("remove"), QStringLiteral("Agent")}).status, 0);
    EXPECT_EQ(runZelvorn({QStringLiteral("startup"), QStringLiteral("remove"), QStringLiteral("Nobody")}).status, 1);
    EXPECT_EQ(runZelvorn({QStringLiteral("startup"), QStringLiteral("add"), sandbox.path(QStringLiteral("home/none"))}).status, 1);

    run = runZelvorn({QStringLiteral("startup"), QStringLiteral("--json")});
    rows = QJsonDocument::fromJson(run.out.toUtf8()).array();
    QStringList paths;
    for (const QJsonValue& row : rows)
        paths << row[QStringLiteral("path")].toString();
    // Of the three entries and the added file, two.desktop and Agent are gone. The refused
    // removals and the failed add must have left no trace.
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/bin/echo"), notes}));
}

} // namespace

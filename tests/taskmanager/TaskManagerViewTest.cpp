/*
 * Drives the task manager's window with simulated mouse input and checks what it displays, using
 * launched child processes and sandboxed system paths. Small helpers turn the widgets back into
 * plain data: label markup into text and boldness, table rows into pids, a screenshot into ticked
 * or unticked. Widgets are looked up by object name, so renaming one in the window breaks these
 * tests. The effects of a click on the rows and the button are checked at once, whereas whatever
 * depends on a scan or a sample is awaited with QTest::qWaitFor().
 */
#include "AppSandbox.h"

#include "monitor/TemperatureReader.h"
#include "base/Dispatch.h"
#include "taskmanager/TaskManager.h"
#include "taskmanager/TaskManagerModel.h"
#include "taskmanager/TaskManagerViewController.h"
#include "support/FindWidget.h"
#include "ui/TMProgressBar.h"
#include "ui/TMProgressView.h"
#include "ui/TextImageButton.h"
#include "ui/TransientNote.h"

#include <QLabel>
#include <QMap>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// The labels hold rich text, so their raw text would include markup; passing it through a document
// leaves only the characters a user reads.
QString plainText(const QLabel* label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// Whether the label draws the character at index in bold.
bool boldAt(const QLabel* label, int index)
{
    QTextDocument document;
    document.setHtml(label->text());
    // Only the first block is walked, which is enough for labels of one line. Fragment positions
    // count from the start of the document, so in this block they equal the index in the plain
    // text.
    for (QTextBlock::iterator it = document.begin().begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (index >= fragment.position() && index < fragment.position() + fragment.length())
            return fragment.charFormat().fontWeight() >= QFont::Bold;
    }
    // Reached when the index lies past the text, which counts as not bold.
    return false;
}

// Reads the pids through the table's model instead of asking the manager, so the result is what
// the window lists, in its row order.
QList<qint64> listedPids(const TaskManagerViewController& view)
{
    QList<qint64> pids;
    const QAbstractItemModel* model = view.listTableView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        pids << model->index(row, TaskManagerModel::NameColumn).data(TaskManagerModel::PidRole).toLongLong();
    return pids;
}

// visualRect() is in viewport coordinates, so the click goes to the viewport and not to the table
// itself. The row must be laid out and scrolled into sight, or the click misses it.
void clickTick(const TaskManagerViewController& view, int row)
{
    QTableView* list = view.listTableView();
    const QRect cell = list->visualRect(list->model()->index(row, TaskManagerModel::CheckColumn));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

// The tick box's fill, just inside its corner: blue when ticked, white when not.
bool tickLooksTicked(const TaskManagerViewController& view, int row)
{
    QTableView* list = view.listTableView();
    const QImage shot = list->viewport()->grab().toImage();
    const QPoint center = list->visualRect(list->model()->index(row, TaskManagerModel::CheckColumn)).center();
    // grab() returns device pixels, so the logical point is scaled: at a ratio of 2, the point
    // (20, 10) is read at (40, 20).
    const QColor fill = shot.pixelColor((center - QPoint(5, 5)) * shot.devicePixelRatio());
    // White and every grey have as much blue as red and give 0, while a clear blue lies well above
    // 80. The margin keeps small differences in shade from mattering.
    return fill.blue() - fill.red() > 80;
}

TEST(TaskManagerViewTest, ListsTicksAndEndsTheTickedApplications)
{
    AppSandbox apps;
    const QString a = apps.installApp(QStringLiteral("alpha.desktop"), QStringLiteral("Alpha"));
    const QString b = apps.installApp(QStringLiteral("beta.desktop"), QStringLiteral("Beta.app"));
    const QString c = apps.installApp(QStringLiteral("gamma.desktop"), QStringLiteral("Gamma"));
    const QString d = apps.installApp(QStringLiteral("delta.desktop"), QStringLiteral("Delta"));
    // Listed in pid order, which need not be the order of starting.
    QMap<qint64, QString> expected;
    // QMap sorts by key, so keys() and values() below both come out in pid order and stay paired.
    expected.insert(apps.launch(a), QStringLiteral("Alpha"));
    expected.insert(apps.launch(b), QStringLiteral("Beta"));
    expected.insert(apps.launch(c), QStringLiteral("Gamma"));
    const QList<qint64> started = expected.keys();

    TaskManagerViewController view;
    view.show();
    EXPECT_EQ(view.objectName(), QStringLiteral("TaskManager"));
    TextImageButton* button = findWidget<TextImageButton>(view, "closeBut");
    EXPECT_EQ(button->geometry(), QRect(300, 9, 96, 30));
    EXPECT_EQ(button->captionText(), QStringLiteral("关闭"));
    EXPECT_EQ(button->currentImageName(), QStringLiteral("btn_main_disable"));

    // The clicks below need rows 0 to 2, so the test cannot go on without the full list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listedPids(view) == started; }, 5000));
    QTableView* list = view.listTableView();
    QStringList names;
    for (int row = 0; row < 3; ++row)
        names << list->model()->index(row, TaskManagerModel::NameColumn).data().toString();
    EXPECT_EQ(names, expected.values()) << "\"Beta.app\" is listed as Beta";
    EXPECT_EQ(list->rowHeight(0), 32);
    EXPECT_EQ(plainText(findWidget<QLabel>(view, "selectLabel")), QStringLiteral("选择了: 0/3 进程"));

    clickTick(view, 0);
    clickTick(view, 2);
    EXPECT_EQ(plainText(findWidget<QLabel>(view, "selectLabel")), QStringLiteral("选择了: 2/3 进程"));
    // In the text 2/3 the count stands at index 5, the slash at 6 and the total at 7.
    EXPECT_TRUE(boldAt(findWidget<QLabel>(view, "selectLabel"), 5)) << "the count";
    EXPECT_FALSE(boldAt(findWidget<QLabel>(view, "selectLabel"), 0));
    EXPECT_FALSE(boldAt(findWidget<QLabel>(view, "selectLabel"), 7)) << "the total";
    EXPECT_TRUE(tickLooksTicked(view, 0));
    EXPECT_FALSE(tickLooksTicked(view, 1));
    EXPECT_TRUE(tickLooksTicked(view, 2));
    // Ticks and highlight are independent: rows 0 and 2 are both ticked, but the highlight follows
    // the last click, which leaves row 2 alone.
    EXPECT_EQ(list->selectionModel()->selectedRows(), QModelIndexList{list->model()->index(2, 0)}) << "the clicked row is highlighted";

    EXPECT_EQ(button->currentImageName(), QStringLiteral("btn_main"));
    button->setIsFocus(true);
    EXPECT_EQ(button->currentImageName(), QStringLiteral("btn_main_hover"));
    button->setIsFocus(false);
    // Pressed, then let go outside: the pressed image, and nothing is ended.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    // A held button shows the same image as one with setIsFocus(true), so this also proves that
    // the press was noticed after the focus had been taken away.
    EXPECT_EQ(button->currentImageName(), QStringLiteral("btn_main_hover"));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(listedPids(view), started);

    // Unticking both disables the button again.
    clickTick(view, 0);
    clickTick(view, 2);
    EXPECT_EQ(button->currentImageName(), QStringLiteral("btn_main_disable"));
    EXPECT_FALSE(tickLooksTicked(view, 0));

    // The ticks were taken off just above, so both rows are ticked afresh before the real click.
    clickTick(view, 0);
    clickTick(view, 2);
    // The button measures 96 by 30, so this is its middle; press and release both fall inside,
    // unlike the release at (-20, -20) before.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(48, 15));
    EXPECT_EQ(listedPids(view), QList<qint64>{started[1]}) << "the ticked rows leave at once";
    EXPECT_EQ(button->currentImageName(), QStringLiteral("btn_main_disable"));
    for (qint64 pid : {started[0], started[2]}) {
        QProcess* process = apps.process(pid);
        ASSERT_TRUE(process->waitForFinished(5000));
        EXPECT_EQ(process->exitStatus(), QProcess::CrashExit);
    }
    EXPECT_EQ(apps.process(started[1])->state(), QProcess::Running);
    // The row left with the click, but the count text changes only with the rebuild, so it is the
    // text that shows the new list has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return plainText(findWidget<QLabel>(view, "selectLabel")) == QStringLiteral("选择了: 0/1 进程"); }, 5000));

    // A launch rebuilds the list; the highlighted application stays highlighted.
    list->selectRow(0);
    const qint64 late = apps.launch(d);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listedPids(view).size() == 2; }, 5000));
    // The new pid may be lower or higher than the one that stayed, so the expected order is worked
    // out here.
    QList<qint64> now{started[1], late};
    std::sort(now.begin(), now.end());
    EXPECT_EQ(listedPids(view), now);
    // A model reset clears a view's selection, and the kept application may have moved from row 0
    // to row 1. The highlight has to be restored by process, so the pid is compared and not the
    // row number.
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().data(TaskManagerModel::PidRole).toLongLong(), started[1]);
}

TEST(TaskManagerViewTest, AnApplicationThatWasNotEndedIsNamedInTheWindow)
{
    AppSandbox apps;
    const QString program = apps.installApp(QStringLiteral("kept.desktop"), QStringLiteral("Kept"));
    const qint64 pid = apps.launch(program);
    TaskManagerViewController view;
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listedPids(view) == QList<qint64>{pid}; }, 5000));
    // As if the application had been restarted under the same pid since
    // the list was taken: the process there is not the one listed.
    ++view.taskManager()->allApplications().first()->startTime;

    // The system can hand out a pid again, so a pid alone does not identify a process. With the
    // start time changed above, the listed record no longer matches what is running, and the kill
    // must be refused.
    clickTick(view, 0);
    QTest::mouseClick(findWidget<TextImageButton>(view, "closeBut"), Qt::LeftButton, {}, QPoint(48, 15));
    // The row is removed before the outcome is known, even though this process will not be ended.
    EXPECT_TRUE(listedPids(view).isEmpty()) << "the row leaves at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return TransientNote::current(&view) != nullptr; }, 5000));
    EXPECT_EQ(TransientNote::current(&view)->text(), QStringLiteral("未能结束：“Kept”已不是列表里的那个进程（它可能已经退出）。"));
    // It was left alone, and the next scan lists it again.
    EXPECT_EQ(apps.process(pid)->state(), QProcess::Running);
    // A scan builds its records from the running processes, so the application returns although
    // its row was taken out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listedPids(view) == QList<qint64>{pid}; }, 5000));
}

TEST(TaskManagerViewTest, FiguresFollowTheController)
{
    TemperatureReader::resetForTesting();
    Sandbox sandbox;
    sandbox.setEnv("XDG_DATA_DIRS", sandbox.path(QStringLiteral("none")));
    // No sensors at all, as on this kind of machine.
    sandbox.setEnv("ZELVORN_SYS_ROOT", sandbox.path(QStringLiteral("no-sys")));

    TaskManagerViewController view;
    TaskManager* manager = view.taskManager();
    QSignalSpy cpu(manager, &TaskManager::cpuChanged);
    // The temperature only from the first tick.
    EXPECT_TRUE(findWidget<QLabel>(view, "tempLabel")->text().isEmpty());
    // Let the first samples land before showing figures of our own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cpu.count() == 1; }, 5000));
    // CPU and memory are not faked in this test, so the labels are compared with the manager's own
    // texts and not with fixed numbers.
    EXPECT_EQ(plainText(findWidget<QLabel>(view, "cpuLabel")), manager->cpuLabel().string);
    EXPECT_EQ(plainText(findWidget<QLabel>(view, "memoryLabel")), manager->memoryLabel().string);
    // Two empty strings would pass the comparison above, so the text must also hold something.
    EXPECT_FALSE(plainText(findWidget<QLabel>(view, "memoryLabel")).isEmpty());
    EXPECT_FLOAT_EQ(findWidget<TMProgressView>(view, "mPro")->progressValue(), manager->memoryPercent());

    // A full bar is 220 wide: 25% gives 55 and 90% gives 198. The second colour has to set in
    // somewhere above 25% and no later than 90%.
    const struct {
        float percent;
        int barWidth;
        QColor fill;
    } cases[] = {
        {0.0f, 0, QColor(89, 143, 255)},
        {25.0f, 55, QColor(89, 143, 255)},
        {90.0f, 198, QColor(255, 192, 6)},
        {100.0f, 220, QColor(255, 192, 6)},
    };
    for (const auto& c : cases) {
        const AttributedString text = TaskManager::getStringColor(QString::asprintf("%.1f%%", c.percent));
        // Emitting the manager's signals by hand shows chosen figures without a worker. The
        // widgets must follow during the emit, as the checks come right after it.
        emit manager->cpuChanged(c.percent, text);
        // Memory gets the remainder as its number but the same text as the CPU. At 25% the label
        // reads 25.0% while the bar stands at 75%, 165 wide, which shows that the text and the bar
        // are set from separate arguments.
        emit manager->memoryChanged(100.0f - c.percent, text);
        EXPECT_EQ(plainText(findWidget<QLabel>(view, "cpuLabel")), text.string);
        EXPECT_EQ(findWidget<TMProgressView>(view, "cpuPro")->bar()->width(), c.barWidth) << c.percent;
        // A bar of width 0 shows no fill, so its colour is left unchecked.
        if (c.barWidth > 0) {
            EXPECT_EQ(findWidget<TMProgressView>(view, "cpuPro")->bar()->fillColor(), c.fill) << c.percent;
        }
        EXPECT_EQ(plainText(findWidget<QLabel>(view, "memoryLabel")), text.string);
        EXPECT_EQ(findWidget<TMProgressView>(view, "mPro")->bar()->width(), 220 - c.barWidth) << c.percent;
    }

    QSignalSpy temperature(manager, &TaskManager::temperatureChanged);
    // Whatever the pass prints is captured and dropped, which keeps it out of the test's output.
    testing::internal::CaptureStdout();
    manager->changeCpuAndMemory();
    ASSERT_TRUE(QTest::qWaitFor([&] { return temperature.count() == 1; }, 5000));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(findWidget<QLabel>(view, "tempLabel")->text(), QStringLiteral("--°C"));
    // Work still running must end before the reader is reset and the sandbox is destroyed.
    Dispatch::finishBackgroundWork();
    TemperatureReader::resetForTesting();
}

} // namespace

namespace {

TEST(TaskManagerViewTest, AnEmptyListSaysSo)
{
    AppSandbox apps;
    const QString program = apps.installApp(QStringLiteral("only.desktop"), QStringLiteral("Only"));
    TaskManagerViewController view;
    // isVisible() is true only when the window itself is shown, so without this call the check on
    // the empty-list label would fail.
    view.show();
    QSignalSpy replaced(view.taskManager(), &TaskManager::applicationsReplaced);
    // The table is empty before the first scan as well. Waiting for this signal makes sure the
    // message is checked against a finished scan that found nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return replaced.count() >= 1; }, 5000));
    EXPECT_TRUE(findWidget<QLabel>(view, "emptyListLabel")->isVisible());
    EXPECT_EQ(findWidget<QLabel>(view, "emptyListLabel")->text(), QStringLiteral("没有正在运行的应用程序"));

    apps.launch(program);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listedPids(view).size() == 1; }, 5000));
    // The message has to go as soon as there is a row, without the window being opened anew.
    EXPECT_FALSE(findWidget<QLabel>(view, "emptyListLabel")->isVisible());
}

} // namespace

/*
 * Checks the task manager against launched child processes and faked system files: the application
 * list with its ticks, the killing of ticked rows, the CPU, memory and temperature figures, and
 * the table model on top. Scans and samples arrive from workers, so a test calls the manager,
 * spins the event loop in QTest::qWaitFor() until a list, label or signal count shows the result,
 * and only then compares. The sandbox is declared before the manager in these tests, so it
 * outlives it. Tests that check the temperature reset TemperatureReader at both ends, because its
 * state is shared between tests.
 */
#include "AppSandbox.h"

#include "monitor/TemperatureReader.h"
#include "base/Dispatch.h"
#include "support/FakeSystem.h"
#include "taskmanager/TaskManager.h"
#include "taskmanager/TaskManagerModel.h"

#include <QHash>
#include <QIcon>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using FakeSystem::StatLine;

// Keeps the manager's own order, so comparing the result with a sorted list also checks that the
// rows run by pid.
QList<qint64> pids(const TaskManager& manager)
{
    QList<qint64> result;
    for (const auto& record : manager.allApplications())
        result << record->pID;
    return result;
}

// Lets every worker finish and its hand-over run.
void settle()
{
    Dispatch::finishBackgroundWork();
}

TEST(TaskManagerTest, TicksKillsAndRebuilds)
{
    AppSandbox apps;
    const QString a = apps.installApp(QStringLiteral("alpha.desktop"), QStringLiteral("Alpha"));
    const QString b = apps.installApp(QStringLiteral("beta.desktop"), QStringLiteral("Beta"));
    const QString c = apps.installApp(QStringLiteral("gamma.desktop"), QStringLiteral("Gamma"));
    // Installed but not launched until the end of the test: an installed application without a
    // process must not take up a row, so the list starts with three.
    const QString d = apps.installApp(QStringLiteral("delta.desktop"), QStringLiteral("Delta"));
    QList<qint64> started{apps.launch(a), apps.launch(b), apps.launch(c)};
    // Pids need not rise with the order of launching, for instance after the system's pid counter
    // has wrapped.
    std::sort(started.begin(), started.end());

    TaskManager manager;
    QSignalSpy enabled(&manager, &TaskManager::closeButtonEnabledChanged);
    manager.start(TaskManager::kRefreshIntervalMs, 100);
    // The steps below address rows up to index 2, so a list of any other size has to stop the test
    // here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pids(manager) == started; }, 5000));
    EXPECT_EQ(manager.selectCountLabel().string, QStringLiteral("选择了: 0/3 进程"));
    EXPECT_FALSE(manager.closeButtonEnabled());

    // The argument is a row, and each call flips its tick: rows 0 and 2 give 2/3, and the same two
    // calls again bring back 0/3 and the disabled button.
    manager.changeCloseButtonState(0);
    manager.changeCloseButtonState(2);
    EXPECT_EQ(manager.selectCountLabel().string, QStringLiteral("选择了: 2/3 进程"));
    EXPECT_TRUE(manager.closeButtonEnabled());
    manager.changeCloseButtonState(0);
    manager.changeCloseButtonState(2);
    EXPECT_EQ(manager.selectCountLabel().string, QStringLiteral("选择了: 0/3 进程"));
    EXPECT_FALSE(manager.closeButtonEnabled());

    // End the first and the last; the middle one stays listed at once.
    manager.changeCloseButtonState(0);
    manager.changeCloseButtonState(2);
    // The ticks above have sent this signal too. Once they are cleared, the first entry left is
    // the one sent by the close action.
    enabled.clear();
    manager.closeButtonAction();
    // There is no wait before these checks: by the time closeButtonAction() returns, the button
    // must be disabled and the ticked rows gone.
    ASSERT_FALSE(enabled.isEmpty());
    EXPECT_FALSE(enabled.first().first().toBool());
    EXPECT_EQ(pids(manager), QList<qint64>{started[1]});
    // Taking the rows out leaves the text alone; it says 2/3 over a list of one until the rebuild
    // below replaces it.
    EXPECT_EQ(manager.selectCountLabel().string, QStringLiteral("选择了: 2/3 进程"));
    for (qint64 pid : {started[0], started[2]}) {
        QProcess* process = apps.process(pid);
        // Called before the test spins the event loop again, since waitForFinished() returns false
        // for a process whose exit has already been noticed.
        ASSERT_TRUE(process->waitForFinished(5000));
        // QProcess reports CrashExit for a child ended by a signal, which tells a kill from a
        // program that returned by itself.
        EXPECT_EQ(process->exitStatus(), QProcess::CrashExit);
    }
    EXPECT_EQ(apps.process(started[1])->state(), QProcess::Running);

    // The ending is followed by a rebuild: the system's view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.selectCountLabel().string == QStringLiteral("选择了: 0/1 进程"); }, 5000))
        << manager.selectCountLabel().string.toStdString();
    // The pid list looked the same before the rebuild. That is why the wait above is on the label:
    // only the change from 2/3 to 0/1 shows that the rebuild has come.
    EXPECT_EQ(pids(manager), QList<qint64>{started[1]});

    // A launch while the tab is open adds the application; the tick stays
    // with its process.
    manager.changeCloseButtonState(0);
    const qint64 late = apps.launch(d);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.allApplications().size() == 2; }, 5000));
    EXPECT_EQ(pids(manager), (QList<qint64>{started[1], late}));
    EXPECT_TRUE(manager.allApplications()[0]->bIsSelected);
    EXPECT_FALSE(manager.allApplications()[1]->bIsSelected);
    EXPECT_EQ(manager.selectCountLabel().string, QStringLiteral("选择了: 1/2 进程"));
    EXPECT_TRUE(manager.closeButtonEnabled());
    manager.stop();
}

// The prefix takes five characters, so the count starts at index 5 and the bold run is as long as
// its digits. 3/3, 1/11 and 12/12 repeat those digits in the total, where they must stay plain: in
// 1/11 index 5 is bold, 7 and 8 are not.
TEST(TaskManagerTest, CountTextBoldsTheFirstOccurrence)
{
    const struct {
        int n;
        int total;
        QString text;
        qsizetype boldAt;
        qsizetype boldLength;
    } cases[] = {
        {2, 3, QStringLiteral("选择了: 2/3 进程"), 5, 1},
        {3, 3, QStringLiteral("选择了: 3/3 进程"), 5, 1},
        {1, 11, QStringLiteral("选择了: 1/11 进程"), 5, 1},
        {12, 12, QStringLiteral("选择了: 12/12 进程"), 5, 2},
    };
    for (const auto& c : cases) {
        const AttributedString text = TaskManager::selectCountText(c.n, c.total);
        EXPECT_EQ(text.string, c.text);
        for (qsizetype i = 0; i < text.string.size(); ++i) {
            // A character without a font of its own counts as not bold.
            const bool bold = text.fontAt(i).has_value() && text.fontAt(i)->bold();
            EXPECT_EQ(bold, i >= c.boldAt && i < c.boldAt + c.boldLength) << c.text.toStdString() << " at " << i;
        }
        // The next line reads through the optional, so a missing font has to end the test first.
        ASSERT_TRUE(text.fontAt(c.boldAt).has_value());
        EXPECT_EQ(text.fontAt(c.boldAt)->pointSizeF(), 13.0);
    }
}

// The dot has to match literally. As a regular expression ".app" would also match "Zapp" and turn
// "Zapplication" into "lication".
TEST(TaskManagerTest, ListedNamesLoseEveryDotApp)
{
    const QPair<QString, QString> cases[] = {
        {QStringLiteral("Safari.app"), QStringLiteral("Safari")},
        {QStringLiteral("My.app Helper.app"), QStringLiteral("My Helper")},
        {QStringLiteral("Mail"), QStringLiteral("Mail")},
        {QStringLiteral("Zapplication"), QStringLiteral("Zapplication")},
    };
    for (const auto& [name, listed] : cases)
        EXPECT_EQ(TaskManager::listName(name), listed);
}

TEST(TaskManagerTest, FiguresAndTheirTexts)
{
    TemperatureReader::resetForTesting();
    Sandbox sandbox;
    // Nothing installed: the list stays empty.
    sandbox.setEnv("XDG_DATA_DIRS", sandbox.path(QStringLiteral("none")));
    // The fields follow the order of /proc/stat, so the first is user time and the fourth idle
    // time. The figures come from the differences between two such readings.
    const StatLine idle{0, 0, 0, 100, 0, 0, 0, 0};
    FakeSystem::writeProcStat(sandbox, {idle, idle, idle, idle});
    // Of 16 parts in total, 1 is free and 3 are inactive; the other 12 count as used, 12/16 =
    // 75.0%.
    FakeSystem::writeMeminfo(sandbox, 16 * 1024 * 1024, 1024 * 1024, 4 * 1024 * 1024, 3 * 1024 * 1024);
    // The hwmon interface gives thousandths of a degree, so 47500 is shown as 47.5.
    FakeSystem::addHwmon(sandbox, QStringLiteral("k10temp"), {{QStringLiteral("Tctl"), 47500}});

    TaskManager manager;
    QSignalSpy cpu(&manager, &TaskManager::cpuChanged);
    QSignalSpy temperature(&manager, &TaskManager::temperatureChanged);
    manager.start();
    EXPECT_EQ(manager.cpuCount(), 4u);
    // CPU and memory from the worker, temperature from the first tick.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cpu.count() == 1; }, 5000));
    EXPECT_EQ(manager.memoryLabel().string, QStringLiteral("75.0%"));
    EXPECT_FLOAT_EQ(manager.memoryPercent(), 75.0f);
    EXPECT_EQ(manager.memoryLabel().colorAt(0), QColor(0, 0, 0));
    EXPECT_EQ(manager.cpuLabel().string, QStringLiteral("0.0%"));
    EXPECT_TRUE(manager.temperatureLabel().isEmpty());

    // One processor of four fully busy.
    FakeSystem::writeProcStat(sandbox, {{100, 0, 0, 100, 0, 0, 0, 0}, {0, 0, 0, 200, 0, 0, 0, 0}, {0, 0, 0, 200, 0, 0, 0, 0}, {0, 0, 0, 200, 0, 0, 0, 0}});
    // Since the first reading, the first processor gained 100 busy units and no idle ones, the
    // others 100 idle units each: (100 + 0 + 0 + 0) / 4 = 25.0%.
    manager.changeCpuAndMemory();
    // The CPU count is checked right after this wait, so the temperature has to be published after
    // the CPU figure of the same pass.
    ASSERT_TRUE(QTest::qWaitFor([&] { return temperature.count() == 1; }, 5000));
    EXPECT_EQ(cpu.count(), 2);
    EXPECT_EQ(manager.cpuLabel().string, QStringLiteral("25.0%"));
    EXPECT_FLOAT_EQ(cpu.last().at(0).toFloat(), 25.0f);
    EXPECT_EQ(manager.temperatureLabel(), QStringLiteral("47.5°C"));
    EXPECT_EQ(temperature.last().at(0).toString(), QStringLiteral("47.5°C"));

    // A processor goes offline: no figure from that reading, which becomes
    // the new baseline; the next one is measured over three processors.
    FakeSystem::writeProcStat(sandbox, {idle, idle, idle});
    manager.changeCpuAndMemory();
    // No CPU signal is due this time. The temperature's signal marks the end of the pass; without
    // it, an unchanged CPU count would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return temperature.count() == 2; }, 5000));
    EXPECT_EQ(cpu.count(), 2);
    EXPECT_EQ(manager.cpuLabel().string, QStringLiteral("25.0%"));
    EXPECT_EQ(manager.cpuCount(), 3u);
    // The first processor gains 300 busy units, the others 100 idle units each. The percentages
    // are averaged per processor, (100 + 0 + 0) / 3 = 33.3%; adding up the raw units would give
    // 300/500 = 60% instead.
    FakeSystem::writeProcStat(sandbox, {{300, 0, 0, 100, 0, 0, 0, 0}, {0, 0, 0, 200, 0, 0, 0, 0}, {0, 0, 0, 200, 0, 0, 0, 0}});
    manager.changeCpuAndMemory();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cpu.count() == 3; }, 5000));
    EXPECT_EQ(manager.cpuLabel().string, QStringLiteral("33.3%"));

    // The refresh timer drives the same work.
    temperature.clear();
    manager.stop();
    manager.start(50, 1000);
    // One signal could come from a single run; a second shows that the timer repeats.
    ASSERT_TRUE(QTest::qWaitFor([&] { return temperature.count() >= 2; }, 5000));
    manager.stop();
    // A worker may still be under way after stop(). It has to finish before the reader is reset
    // and the sandbox goes away.
    settle();
    TemperatureReader::resetForTesting();
}

TEST(TaskManagerTest, FiguresThatCannotBeHadAreNotShown)
{
    TemperatureReader::resetForTesting();
    Sandbox sandbox;
    // The test never creates this folder, so the result does not depend on the sensors of the
    // machine it runs on.
    sandbox.setEnv("ZELVORN_SYS_ROOT", sandbox.path(QStringLiteral("no-sys")));
    sandbox.setEnv("XDG_DATA_DIRS", sandbox.path(QStringLiteral("none")));
    const StatLine idle{0, 0, 0, 100, 0, 0, 0, 0};
    FakeSystem::writeProcStat(sandbox, {idle});
    // More free and inactive memory than there is.
    FakeSystem::writeMeminfo(sandbox, 1024 * 1024, 800 * 1024, 100 * 1024, 400 * 1024);
    TaskManager manager;
    QSignalSpy memory(&manager, &TaskManager::memoryChanged);
    QSignalSpy temperature(&manager, &TaskManager::temperatureChanged);
    testing::internal::CaptureStdout();
    // Called without start(), so this one pass is all that runs and a single temperature signal
    // marks its end.
    manager.changeCpuAndMemory();
    ASSERT_TRUE(QTest::qWaitFor([&] { return temperature.count() == 1; }, 5000));
    testing::internal::GetCapturedStdout();
    // No sensor: no absolute zero on screen.
    EXPECT_EQ(manager.temperatureLabel(), QStringLiteral("--°C"));
    // 800 free plus 400 inactive out of 1024 would make the use about -17%. Such a reading sends
    // no signal and leaves the label empty, while the temperature has a placeholder text.
    EXPECT_EQ(memory.count(), 0);
    EXPECT_TRUE(manager.memoryLabel().string.isEmpty());
    settle();
    TemperatureReader::resetForTesting();
}

TEST(TaskManagerTest, ModelShowsTicksAndNames)
{
    AppSandbox apps;
    const QString a = apps.installApp(QStringLiteral("alpha.desktop"), QStringLiteral("Alpha.app Suite"));
    const QString b = apps.installApp(QStringLiteral("beta.desktop"), QStringLiteral("Beta"));
    const qint64 alpha = apps.launch(a);
    apps.launch(b);

    TaskManager manager;
    TaskManagerModel model(&manager);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    manager.getAllProcess();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 2; }, 5000));
    // The new list has to reach the views as a single reset, not as one change per row.
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, TaskManagerModel::ColumnIdentifierRole), QStringLiteral("ChcekBox"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, TaskManagerModel::ColumnIdentifierRole), QStringLiteral("Name"));

    // Rows follow the pids, and the second launch may have got the lower one, so the row is looked
    // up.
    const int alphaRow = manager.allApplications()[0]->pID == alpha ? 0 : 1;
    EXPECT_EQ(model.data(model.index(alphaRow, 1)), QStringLiteral("Alpha Suite"));
    EXPECT_EQ(model.data(model.index(alphaRow, 1), TaskManagerModel::PidRole).toLongLong(), manager.allApplications()[alphaRow]->pID);
    EXPECT_EQ(model.data(model.index(alphaRow, 0), TaskManagerModel::ImageNameRole), QStringLiteral("option_no"));
    EXPECT_EQ(model.data(model.index(alphaRow, 0), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_TRUE(model.flags(model.index(alphaRow, 0)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(model.flags(model.index(alphaRow, 1)).testFlag(Qt::ItemIsUserCheckable));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The tick is kept in the manager's record, so a change made through the model must show in
    // bIsSelected and in the manager's count text.
    ASSERT_TRUE(model.setData(model.index(alphaRow, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(manager.allApplications()[alphaRow]->bIsSelected);
    EXPECT_EQ(model.data(model.index(alphaRow, 0), TaskManagerModel::ImageNameRole), QStringLiteral("option_yes"));
    EXPECT_EQ(manager.selectCountLabel().string, QStringLiteral("选择了: 1/2 进程"));
    // Setting the state it already has changes nothing.
    ASSERT_TRUE(model.setData(model.index(alphaRow, 0), Qt::Checked, Qt::CheckStateRole));
    // The manager's own call flips a tick, so setData() has to compare the states first; a plain
    // flip here would untick the row.
    EXPECT_TRUE(manager.allApplications()[alphaRow]->bIsSelected);
    EXPECT_FALSE(model.setData(model.index(alphaRow, 1), Qt::Checked, Qt::CheckStateRole));
}


} // namespace

namespace {

TEST(TaskManagerTest, RowsOfOneNameAreToldApartAndEveryRowHasAnIcon)
{
    AppSandbox apps;
    const QString twin = apps.installApp(QStringLiteral("twin.desktop"), QStringLiteral("Twin"));
    // An icon the theme does not have.
    const QString single = apps.installApp(QStringLiteral("single.desktop"), QStringLiteral("Single"), {QStringLiteral("Icon=no-such-icon-anywhere")});
    const qint64 first = apps.launch(twin, {QStringLiteral("301")});
    const qint64 second = apps.launch(twin, {QStringLiteral("302")});
    const qint64 alone = apps.launch(single);

    TaskManager manager;
    TaskManagerModel model(&manager);
    manager.getAllProcess();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 3; }, 5000));
    // Keyed by pid, because the row each process lands on is not known beforehand.
    QHash<qint64, QString> tips;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex name = model.index(row, TaskManagerModel::NameColumn);
        tips.insert(name.data(TaskManagerModel::PidRole).toLongLong(), name.data(Qt::ToolTipRole).toString());
        EXPECT_FALSE(name.data(Qt::DecorationRole).value<QIcon>().isNull()) << "row " << row;
    }
    // Two rows share the name "Twin", so their tips add the pid and the command line, whose
    // arguments differ. A name that occurs once needs no more than itself.
    EXPECT_EQ(tips.value(first), QStringLiteral("Twin\n进程 %1：%2 301").arg(first).arg(twin));
    EXPECT_EQ(tips.value(second), QStringLiteral("Twin\n进程 %1：%2 302").arg(second).arg(twin));
    EXPECT_EQ(tips.value(alone), QStringLiteral("Single"));
}

} // namespace

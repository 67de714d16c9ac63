#include "AutostartSandbox.h"

#include "startup/StartupItems.h"
#include "startup/StartupItemsModel.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList shownNames(const StartupItemsModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, StartupItemsModel::NameColumn).data().toString();
    return names;
}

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
    EXPECT_EQ(shownNames(model), (QStringList{QStringLiteral("Works"), QStringLiteral("Broken（已失效）")}));
    EXPECT_FALSE(model.index(1, 0).data(StartupItemsModel::ResolvableRole).toBool());
    EXPECT_EQ(model.index(1, StartupItemsModel::RemoveColumn).data().toString(), QStringLiteral("移除"));

    QSignalSpy finished(&items, &StartupItems::scanFinished);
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
    ASSERT_TRUE(waitForScan(items));
    EXPECT_EQ(model.rowCount(), 0);

    const QString source = sandbox.writeFile(QStringLiteral("home/late.desktop"), "[Desktop Entry]\nType=Application\nName=Late\nExec=/bin/true\n");
    QProcess copy;
    copy.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("mkdir -p \"$1\" && cp \"$2\" \"$1/\""), QStringLiteral("sh"),
                                           sandbox.userFolder(), source});
    ASSERT_TRUE(copy.waitForFinished(5000));
    EXPECT_TRUE(QTest::qWaitFor([&model] { return shownNames(model) == QStringList{QStringLiteral("Late")}; }, 5000))
        << shownNames(model).join(QLatin1Char(',')).toStdString();

    sandbox.writeUserEntry(QStringLiteral("late.desktop"), "Name=Late\nHidden=true\n");
    EXPECT_TRUE(QTest::qWaitFor([&model, &items] { return !items.isScan() && model.rowCount() == 0; }, 5000));
}

TEST(StartupItemsTest, AFailedAddIsReportedAndTheListReadAgain)
{
    AutostartSandbox sandbox;
    StartupItems items;
    QSignalSpy failed(&items, &StartupItems::actionFailed);
    QSignalSpy finished(&items, &StartupItems::scanFinished);
    items.addItem(sandbox.path(QStringLiteral("home/none")));
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_TRUE(failed.first().first().toString().contains(QStringLiteral("does not exist")));
    EXPECT_TRUE(finished.wait(5000));
}

} // namespace

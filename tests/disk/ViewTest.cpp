#include "DiskFixtures.h"

#include "disk/DiskBoxViewController.h"
#include "disk/DiskManagerViewController.h"
#include "disk/DiskOperations.h"
#include "disk/FormatEndViewController.h"
#include "disk/MakeSureFormatViewController.h"
#include "support/Fixtures.h"
#include "support/Sandbox.h"
#include "ui/TextImageButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The whole-Mac fixture behind a diskutil stand-in, and its records.
struct MacView {
    // The answers must be in place before the load, which runs diskutil, and the view gets its
    // list last.
    MacView()
    {
        answerDiskutilFrom(sandbox, QStringLiteral("mac-macbook"));
        records = DiskOperations::loadVolumes(CVolumeMgr::Guard::Bypass);
        view.showVolumes(records);
    }

    DiskBoxViewController* box(const QString& path) const
    {
        for (DiskBoxViewController* candidate : view.boxes())
            if (candidate->volume()->volumePath == path)
                return candidate;
        ADD_FAILURE() << "no box for " << qPrintable(path);
        return nullptr;
    }

    // open, mount, format, rename, eject
    std::array<bool, 5> buttons() const
    {
        return {view.openButton()->buttonEnabled(), view.mountButton()->buttonEnabled(), view.formatButton()->buttonEnabled(),
                view.renameButton()->buttonEnabled(), view.ejectButton()->buttonEnabled()};
    }

    Sandbox sandbox{QStringLiteral("macos")};
    QList<VolumeRef> records;
    DiskManagerViewController view;
};

VolumeRef record(const QString& name, bool ejectable)
{
    auto volume = std::make_shared<VolumeObj>();
    volume->volumeName = name;
    volume->volumePath = name;
    volume->bCanEject = ejectable;
    volume->volumeMountPoint = QStringLiteral("/media/") + name;
    return volume;
}

// The end dialog lives on its own: the erase rebuilds the list and the box with it.
FormatEndViewController* endDialog()
{
    // The result is null until the dialog exists, which lets callers poll. They look it up afresh
    // instead of keeping the pointer.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* dialog = qobject_cast<FormatEndViewController*>(widget))
            return dialog;
    return nullptr;
}

QStringList sections(const DiskManagerViewController& view)
{
    QStringList order;
    // What is not a label is taken to be a box, so the cast below is not checked; another kind of
    // listed view would need a branch here.
    for (QWidget* listed : view.listedViews()) {
        if (auto* title = qobject_cast<QLabel*>(listed))
            order << title->text();
        else
            order << qobject_cast<DiskBoxViewController*>(listed)->volume()->volumeName;
    }
    return order;
}

TEST(DiskViewTest, SectionsOrderAndContentHeight)
{
    Sandbox sandbox(QStringLiteral("macos"));
    DiskManagerViewController view;
    // Given as external, built-in, external: the view groups them by bCanEject but keeps the given
    // order within a section.
    view.showVolumes({record(QStringLiteral("usb1"), true), record(QStringLiteral("ssd"), false), record(QStringLiteral("usb2"), true)});
    EXPECT_EQ(sections(view), (QStringList{QStringLiteral("内置盘"), QStringLiteral("ssd"), QStringLiteral("外接盘"), QStringLiteral("usb1"),
                                           QStringLiteral("usb2")}));
    EXPECT_EQ(view.contentView()->size(), QSize(394, 520));
    EXPECT_EQ(view.selectedBox()->volume()->volumeName, QStringLiteral("ssd"));
    // usb1 is the second box: the one built-in box above it puts it at 50 + 44 = 94, as the layout
    // rule says.
    EXPECT_EQ(view.boxes().at(1)->geometry(), QRect(0, 94, 384, 40));

    QList<VolumeRef> twelve;
    // 0, 3, 6 and 9 are external, which leaves 8 built-in: the same 8 and 4 for which layoutFor
    // gives 578.
    for (int i = 0; i < 12; ++i)
        twelve << record(QStringLiteral("v%1").arg(i), i % 3 == 0);
    view.showVolumes(twelve);
    EXPECT_EQ(view.contentView()->size(), QSize(394, 578));
    EXPECT_EQ(view.boxes().size(), 12);

    // Only external volumes: nothing selected and no button acts on a box
    // of the list that was replaced.
    view.showVolumes({record(QStringLiteral("usb"), true)});
    EXPECT_EQ(view.selectedBox(), nullptr);
    EXPECT_FALSE(view.openButton()->buttonEnabled());
    EXPECT_FALSE(view.ejectButton()->buttonEnabled());
}

TEST(DiskViewTest, SelectionSetsTheButtons)
{
    MacView mac;
    // The system volume is selected first: it opens, but is neither renamed
    // nor erased, and shows the system icon.
    ASSERT_EQ(mac.view.selectedBox(), mac.box(QStringLiteral("disk1s5")));
    EXPECT_TRUE(mac.view.selectedBox()->isSelectedMark());
    EXPECT_EQ(mac.buttons(), (std::array<bool, 5>{true, false, false, false, false}));
    EXPECT_EQ(mac.view.selectedBox()->iconName(), QStringLiteral("ic_disk_os_but"));

    // Selecting a box has to take the mark off the previous one, and the buttons follow the new
    // record.
    mac.box(QStringLiteral("disk2s1"))->mouseDownAction();
    EXPECT_FALSE(mac.box(QStringLiteral("disk1s5"))->isSelectedMark());
    EXPECT_EQ(mac.buttons(), (std::array<bool, 5>{true, true, true, true, true}));
    EXPECT_EQ(mac.view.mountButton()->captionText(), QStringLiteral("卸载"));
    EXPECT_EQ(mac.box(QStringLiteral("disk2s1"))->iconName(), QStringLiteral("ic_disk_usb_but"));

    mac.box(QStringLiteral("disk3s1"))->mouseDownAction(); // NTFS
    EXPECT_EQ(mac.buttons(), (std::array<bool, 5>{true, true, true, false, true}));

    mac.box(QStringLiteral("disk5s1"))->mouseDownAction(); // the card, not mounted
    EXPECT_EQ(mac.buttons(), (std::array<bool, 5>{false, true, false, false, true}));
    EXPECT_EQ(mac.view.mountButton()->captionText(), QStringLiteral("装载"));
    EXPECT_FALSE(mac.view.mountState());
}

TEST(DiskViewTest, BoxShowsNameAndUsage)
{
    MacView mac;
    DiskBoxViewController* stick = mac.box(QStringLiteral("disk2s1"));
    EXPECT_EQ(stick->nameField()->text(), QStringLiteral("STICK"));
    // used = total - free, then the free size.
    EXPECT_TRUE(stick->usageField()->text().contains(QStringLiteral("2.20 GB")));
    EXPECT_TRUE(stick->usageField()->text().contains(QStringLiteral("/30.01 GB")));
}

// The dialog has to show what DiskRules will request for NTFS, which is FAT32 whatever is chosen.
// So the type is fixed, without an arrow.
TEST(DiskViewTest, FormatDialogForNtfsIsFixedToFat)
{
    MacView mac;
    mac.box(QStringLiteral("disk3s1"))->mouseDownAction();
    mac.view.formatButAction();
    MakeSureFormatViewController* dialog = mac.box(QStringLiteral("disk3s1"))->formatDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText(), QStringLiteral("格式化 'Backup'?"));
    EXPECT_EQ(dialog->questionText(), QStringLiteral("格式化后'Backup'上的所有数据都将被删除，是否要执行格式化？"));
    EXPECT_EQ(dialog->typeText(), QStringLiteral("MS-DOS FAT32"));
    EXPECT_FALSE(dialog->typeChoosable());
    EXPECT_FALSE(dialog->typeArrowShown());
    EXPECT_EQ(dialog->typeColor(), QColor::fromRgbF(0.2f, 0.2f, 0.2f));
    // The name is locked at first and opened a moment later. This check has to come before the
    // next line, which lets events run.
    EXPECT_FALSE(dialog->nameEditable());
    QTRY_VERIFY_WITH_TIMEOUT(dialog->nameEditable(), 2000);
    dialog->closeWindow();
}

TEST(DiskViewTest, TypeMenuChoosesAndClosesByItself)
{
    MacView mac;
    mac.box(QStringLiteral("disk2s1"))->mouseDownAction();
    mac.view.formatButAction();
    MakeSureFormatViewController* dialog = mac.box(QStringLiteral("disk2s1"))->formatDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->typeText(), QStringLiteral("ExFAT"));
    EXPECT_TRUE(dialog->typeChoosable());

    dialog->openMenuAction();
    ASSERT_NE(dialog->typeMenu(), nullptr);
    dialog->typeMenu()->selectSortType(dialog->typeMenu()->row(2));
    EXPECT_EQ(dialog->typeText(), QStringLiteral("Journaled HFS+"));
    EXPECT_EQ(dialog->typeMenu(), nullptr);
    dialog->selectFormatbyType(7); // no such row
    EXPECT_EQ(dialog->typeText(), QStringLiteral("Journaled HFS+"));

    dialog->openMenuAction();
    // Checked before the wait, or a menu that did not open would pass it.
    EXPECT_NE(dialog->typeMenu(), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->typeMenu() == nullptr, 3000);
    // Once the pointer has been inside, the menu waits for it to leave.
    dialog->openMenuAction();
    dialog->mouseEixtView(true);
    QTest::qWait(2300);
    EXPECT_NE(dialog->typeMenu(), nullptr);
    dialog->mouseEixtView(false);
    EXPECT_EQ(dialog->typeMenu(), nullptr);
    dialog->closeWindow();
}

TEST(DiskViewTest, FailedEraseShowsWhyInTheEndDialog)
{
    MacView mac;
    DiskBoxViewController* stick = mac.box(QStringLiteral("disk2s1"));
    // The type query runs in the background and here ends in Unknow, spelled so. Waiting for it
    // first matters: a late answer could overwrite the ExFAT set below while the dialog is in use.
    QTRY_COMPARE_WITH_TIMEOUT(stick->volume()->volumeType, QStringLiteral("Unknow"), 5000);
    stick->volume()->volumeType = QStringLiteral("ExFAT");
    // The arguments are those eraseRequestFor builds for row 1 and the name typed below: upper
    // case, cut to 11. The final 1 is the exit status that makes the erase fail.
    mac.sandbox.answer(QStringLiteral("diskutil"),
                       {QStringLiteral("eraseVolume"), QStringLiteral("MS-DOS FAT32"), QStringLiteral("MY USB STIC"), QStringLiteral("disk2s1")},
                       {}, 1);
    stick->mouseDownAction();
    mac.view.formatButAction();
    MakeSureFormatViewController* dialog = stick->formatDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->selectFormatbyType(1);
    dialog->setNameText(QStringLiteral("my usb stick 2024"));
    dialog->okButtonAction();
    // The erase goes on after okButtonAction returns, so both flags are seen raised before events
    // run. The guard is read through the class, not through this view, so it is shared within the
    // process.
    EXPECT_TRUE(dialog->isFormatting());
    EXPECT_TRUE(DiskManagerViewController::isReloadGuardRaised());
    // From here stick and dialog may be gone with the rebuilt list, so the rest goes through
    // endDialog.
    QTRY_VERIFY_WITH_TIMEOUT(endDialog() != nullptr, 8000);
    EXPECT_EQ(endDialog()->title(), QStringLiteral("格式化失败"));
    EXPECT_FALSE(endDialog()->detail().isEmpty());
    // The failure dialog alone would not prove that the erase was tried; the call log does.
    bool erased = false;
    for (const QStringList& call : mac.sandbox.callsOf(QStringLiteral("diskutil")))
        erased = erased || call.value(0) == QLatin1String("eraseVolume");
    EXPECT_TRUE(erased);
    endDialog()->closeWindow();
}

TEST(DiskViewTest, FailedRenameKeepsTheNameAndSaysWhy)
{
    MacView mac;
    DiskBoxViewController* stick = mac.box(QStringLiteral("disk2s1"));
    // The name query finds the stick; the rename itself is refused.
    mac.sandbox.answer(QStringLiteral("diskutil"), {QStringLiteral("info"), QStringLiteral("-plist"), QStringLiteral("STICK")},
                       readFixture(QStringLiteral("disk/mac-macbook/info-disk2s1.plist")));
    // Whatever the info answer does not cover exits with 1, including the rename.
    mac.sandbox.answerAnything(QStringLiteral("diskutil"), {}, 1);
    stick->renameButtonAction();
    // isHidden and not isVisible: this test does not show the window, so isVisible would be false
    // for its children in either state.
    EXPECT_FALSE(stick->renameArea()->isHidden());
    stick->renameField()->setText(QStringLiteral("photos"));
    stick->renameOkButtonAction();
    QTRY_VERIFY_WITH_TIMEOUT(!stick->noteField()->isHidden(), 5000);
    EXPECT_TRUE(stick->noteField()->text().startsWith(QStringLiteral("重命名失败")));
    // Both the label and the record keep the old name when diskutil refuses.
    EXPECT_EQ(stick->nameField()->text(), QStringLiteral("STICK"));
    EXPECT_EQ(stick->volume()->volumeName, QStringLiteral("STICK"));

    // A blank name closes the field and changes nothing.
    stick->renameButtonAction();
    stick->renameField()->setText(QStringLiteral(" "));
    stick->renameOkButtonAction();
    // No wait comes before this: a blank name is settled inside the call.
    EXPECT_TRUE(stick->renameArea()->isHidden());
    EXPECT_FALSE(stick->nameField()->isHidden());
}

TEST(DiskViewTest, FailedMountKeepsTheStateAndSaysWhy)
{
    MacView mac;
    mac.view.resetBeginload();
    mac.box(QStringLiteral("disk5s1"))->mouseDownAction();
    // The button toggles, so from a mounted state the action below would be an unmount and the
    // answer for mount would go unused.
    ASSERT_FALSE(mac.view.mountState());
    mac.sandbox.answer(QStringLiteral("diskutil"), {QStringLiteral("mount"), QStringLiteral("disk5s1")}, {}, 1);
    mac.view.mountButAction();
    QTRY_VERIFY_WITH_TIMEOUT(!mac.view.note().isEmpty(), 5000);
    EXPECT_TRUE(mac.view.note().startsWith(QStringLiteral("装载失败")));
    // And the list is built again.
    QTRY_VERIFY_WITH_TIMEOUT(!mac.view.isLoading() && !mac.view.isEmpty(), 8000);
    // Kept in a variable because begin and end have to come from the same list. Loading calls
    // diskutil as well, hence a search instead of a look at the last call.
    const QList<QStringList> calls = mac.sandbox.callsOf(QStringLiteral("diskutil"));
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const QStringList& call) {
        return call == QStringList{QStringLiteral("mount"), QStringLiteral("disk5s1")};
    }));
}

} // namespace

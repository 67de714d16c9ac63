/*
 * Drives the disk manager window as a user would and checks what it shows, with diskutil, lsblk
 * and UDisks2 answered from fixtures. Most tests build MacView, pick a box with mouseDownAction,
 * since the view's buttons act on the selected box, and then call the action under test. Work goes
 * through the "disk" queue and comes back through the event loop, so results are awaited with
 * qWaitFor instead of being read at once. An erase or unmount replaces the boxes, so pointers to
 * them hold only until the next rebuild. The calls recorded by the sandbox show what was really
 * asked of the system tools.
 */
#include "DiskFixtures.h"

#include "disk/DiskBoxViewController.h"
#include "disk/DiskManagerViewController.h"
#include "disk/DiskOperations.h"
#include "disk/FormatEndViewController.h"
#include "disk/MakeSureFormatViewController.h"
#include "disk/VolumeOperations.h"
#include "base/Dispatch.h"
#include "support/DBusMock.h"
#include "support/FindWidget.h"
#include "support/Fixtures.h"
#include "support/RunZelvorn.h"
#include "support/Sandbox.h"
#include "ui/TextImageButton.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSemaphore>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The whole-Mac fixture behind a diskutil stand-in, and its records.
struct MacView {
    // The answers must be in place before loadVolumes, which asks diskutil for the list. The same
    // records are kept beside the view because the operations judge a volume against the whole
    // list.
    MacView()
    {
        answerDiskutilFrom(sandbox, QStringLiteral("mac-macbook"));
        records = DiskOperations::loadVolumes(CVolumeMgr::Guard::Bypass)->value();
        view.showVolumes(records);
    }

    DiskBoxViewController* box(const QString& path) const
    {
        for (DiskBoxViewController* candidate : view.boxes())
            if (candidate->volume()->volumePath == path)
                return candidate;
        // ADD_FAILURE marks the test failed but goes on, since a function that returns a value
        // cannot use ASSERT. The path is looked up at each call, so the box found belongs to the
        // list shown at that moment.
        ADD_FAILURE() << "no box for " << qPrintable(path);
        return nullptr;
    }

    // open, mount, format, rename, eject
    std::array<bool, 5> buttons() const
    {
        // Takes the view's own button states by object name. The array keeps the order open,
        // mount, format, rename, eject, so {true, false, false, false, false} means that a volume
        // can only be opened.
        const auto enabled = [this](const char* name) { return findWidget<TextImageButton>(view, name)->buttonEnabled(); };
        return {enabled("openBut"), enabled("mountBut"), enabled("formatBut"), enabled("renameBut"), enabled("ejectBut")};
    }

    // Members are built in this order and destroyed in reverse: the sandbox is there before the
    // view and outlasts it, so calls the view makes while it goes away still meet the sandbox.
    Sandbox sandbox{QStringLiteral("macos")};
    QList<VolumeRef> records;
    DiskManagerViewController view;
};

// Makes a record without asking any tool. Name and path are the same text, so "usb1" finds the box
// either way, and the mount point makes it count as mounted at /media/usb1.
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
    // Searches every widget of the application, so it finds the dialog whichever view or box
    // opened it. Null means that none is open, which lets it serve as the condition of a wait.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* dialog = qobject_cast<FormatEndViewController*>(widget))
            return dialog;
    return nullptr;
}

// The label holds rich text, so its raw text would carry markup. Going through a document leaves
// the words, with line breaks as "\n", which is how the expected strings are written.
std::string plainText(const QLabel* label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText().toStdString();
}

// Flattens the list into one row of strings, headings and volume names alike. Whatever is not a
// label is taken to be a box, so a third kind of listed widget would need a branch of its own
// here.
QStringList sections(const DiskManagerViewController& view)
{
    QStringList order;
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
    // The built-in disk is given between the two external ones on purpose. It must come first
    // under its own heading, while usb1 and usb2 keep the order they were given in.
    view.showVolumes({record(QStringLiteral("usb1"), true), record(QStringLiteral("ssd"), false), record(QStringLiteral("usb2"), true)});
    EXPECT_EQ(sections(view), (QStringList{QStringLiteral("内置盘"), QStringLiteral("ssd"), QStringLiteral("外接盘"), QStringLiteral("usb1"),
                                           QStringLiteral("usb2")}));
    EXPECT_EQ(findWidget<QWidget>(view, "scrollView")->size(), QSize(394, 520));
    // Nobody has clicked yet: showing a list selects the built-in volume by itself.
    EXPECT_EQ(view.selectedBox()->volume()->volumeName, QStringLiteral("ssd"));
    EXPECT_EQ(view.boxes().at(1)->geometry(), QRect(0, 94, 384, 40));

    QList<VolumeRef> twelve;
    // Every third volume is external: 0, 3, 6 and 9, which leaves eight built-in ones.
    for (int i = 0; i < 12; ++i)
        twelve << record(QStringLiteral("v%1").arg(i), i % 3 == 0);
    view.showVolumes(twelve);
    // The height does not follow the number of boxes: nine more than before, at 40 pixels each,
    // add 58 and not 360.
    EXPECT_EQ(findWidget<QWidget>(view, "scrollView")->size(), QSize(394, 578));
    EXPECT_EQ(view.boxes().size(), 12);

    // Only external volumes: nothing selected and no button acts on a box
    // of the list that was replaced.
    view.showVolumes({record(QStringLiteral("usb"), true)});
    EXPECT_EQ(view.selectedBox(), nullptr);
    EXPECT_FALSE(findWidget<TextImageButton>(view, "openBut")->buttonEnabled());
    EXPECT_FALSE(findWidget<TextImageButton>(view, "ejectBut")->buttonEnabled());
}

TEST(DiskViewTest, SelectionSetsTheButtons)
{
    MacView mac;
    // The system volume is selected first: it opens, but is neither renamed
    // nor erased, and shows the system icon.
    ASSERT_EQ(mac.view.selectedBox(), mac.box(QStringLiteral("disk1s5")));
    EXPECT_TRUE(mac.view.selectedBox()->isSelectedMark());
    // Opening is all that is left for the running system: unmounting and ejecting are off as well
    // as renaming and erasing.
    EXPECT_EQ(mac.buttons(), (std::array<bool, 5>{true, false, false, false, false}));
    EXPECT_EQ(mac.view.selectedBox()->iconName(), QStringLiteral("ic_disk_os_but"));

    mac.box(QStringLiteral("disk2s1"))->mouseDownAction();
    // Selection is exclusive, so picking another box must take the mark off the earlier one.
    EXPECT_FALSE(mac.box(QStringLiteral("disk1s5"))->isSelectedMark());
    EXPECT_EQ(mac.buttons(), (std::array<bool, 5>{true, true, true, true, true}));
    // One button serves both directions and its caption names the next step: "卸载" (unmount) for a
    // mounted volume, "装载" (mount) for one that is not.
    EXPECT_EQ(findWidget<TextImageButton>(mac.view, "mountBut")->captionText(), QStringLiteral("卸载"));
    EXPECT_EQ(mac.box(QStringLiteral("disk2s1"))->iconName(), QStringLiteral("ic_disk_usb_but"));

    mac.box(QStringLiteral("disk3s1"))->mouseDownAction(); // NTFS
    // An NTFS volume can be erased but not renamed, so fourth place alone is off.
    EXPECT_EQ(mac.buttons(), (std::array<bool, 5>{true, true, true, false, true}));

    mac.box(QStringLiteral("disk5s1"))->mouseDownAction(); // the card, not mounted
    // Without a mount point there is nothing to open, and formatting and renaming are off too.
    // Mounting and ejecting remain.
    EXPECT_EQ(mac.buttons(), (std::array<bool, 5>{false, true, false, false, true}));
    EXPECT_EQ(findWidget<TextImageButton>(mac.view, "mountBut")->captionText(), QStringLiteral("装载"));
    EXPECT_FALSE(mac.view.mountState());
}

TEST(DiskViewTest, BoxShowsNameAndUsage)
{
    MacView mac;
    DiskBoxViewController* stick = mac.box(QStringLiteral("disk2s1"));
    EXPECT_EQ(findWidget<QLabel>(stick, "nameLabel")->text(), QStringLiteral("STICK"));
    // Each figure says what it is.
    EXPECT_EQ(plainText(findWidget<QLabel>(stick, "usedLabel")), "已用 2.20 GB\n可用 30.01 GB");
    // Used and available space are told for a mounted volume. One that is not mounted gets its
    // state and its total size instead.
    EXPECT_EQ(plainText(findWidget<QLabel>(mac.box(QStringLiteral("disk5s1")), "usedLabel")), "未装载\n共 31.91 GB");
}

TEST(DiskViewTest, FormatDialogForNtfsIsFixedToFat)
{
    MacView mac;
    mac.box(QStringLiteral("disk3s1"))->mouseDownAction();
    // The view hands the request to the selected box, and that box owns the dialog. This is why
    // the box has to be picked first and why the dialog is asked of the box.
    mac.view.formatButAction();
    MakeSureFormatViewController* dialog = mac.box(QStringLiteral("disk3s1"))->formatDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText(), QStringLiteral("格式化 'Backup'?"));
    EXPECT_EQ(dialog->questionText(), QStringLiteral("格式化后'Backup'上的所有数据都将被删除，是否要执行格式化？"));
    EXPECT_EQ(dialog->typeText(), QStringLiteral("MS-DOS FAT32"));
    EXPECT_FALSE(dialog->typeChoosable());
    EXPECT_FALSE(dialog->typeArrowShown());
    // The colour is built from the same floats as the expected one, so an exact comparison holds.
    EXPECT_EQ(dialog->typeColor(), QColor::fromRgbF(0.2f, 0.2f, 0.2f));
    // The name field opens locked and unlocks by itself a little later. The first check has to run
    // before the event loop gets a turn, or it could miss the locked state.
    EXPECT_FALSE(dialog->nameEditable());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->nameEditable(); }, 2000));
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
    // Rows count from zero: 1 is "MS-DOS FAT32" and 2 is "Journaled HFS+". Choosing a row sets the
    // type and closes the menu in the same call, so no wait is needed.
    dialog->typeMenu()->selectSortType(dialog->typeMenu()->row(2));
    EXPECT_EQ(dialog->typeText(), QStringLiteral("Journaled HFS+"));
    EXPECT_EQ(dialog->typeMenu(), nullptr);
    dialog->selectFormatbyType(7); // no such row
    EXPECT_EQ(dialog->typeText(), QStringLiteral("Journaled HFS+"));

    dialog->openMenuAction();
    EXPECT_NE(dialog->typeMenu(), nullptr);
    // Nobody touches this menu, so it has to close on its own, within three seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->typeMenu() == nullptr; }, 3000));
    // Once the pointer has been inside, the menu waits for it to leave.
    dialog->openMenuAction();
    dialog->mouseEixtView(true);
    // The wait runs the event loop, so a closing timer that was still active could fire here.
    // Finding the menu open afterwards shows that the pointer inside holds it.
    QTest::qWait(2300);
    EXPECT_NE(dialog->typeMenu(), nullptr);
    dialog->mouseEixtView(false);
    // Leaving closes the menu at once, without a new delay.
    EXPECT_EQ(dialog->typeMenu(), nullptr);
    dialog->closeWindow();
}

TEST(DiskViewTest, FailedEraseShowsWhyInTheEndDialog)
{
    MacView mac;
    DiskBoxViewController* stick = mac.box(QStringLiteral("disk2s1"));
    // The type comes from the device's own information.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stick->volume()->volumeType == QStringLiteral("ExFAT"); }, 5000));
    // Only this exact command line fails; other diskutil calls keep their fixture answers. The
    // name is what the erase makes of "my usb stick 2024" for FAT: upper case and cut to the 11
    // characters a FAT label can hold, "MY USB STIC".
    mac.sandbox.answer(QStringLiteral("diskutil"),
                       {QStringLiteral("eraseVolume"), QStringLiteral("MS-DOS FAT32"), QStringLiteral("MY USB STIC"), QStringLiteral("disk2s1")},
                       {}, 1);
    stick->mouseDownAction();
    mac.view.formatButAction();
    MakeSureFormatViewController* dialog = stick->formatDialog();
    ASSERT_NE(dialog, nullptr);
    // Row 1 is FAT32. The type decides how the name is rewritten, so it is part of what makes the
    // command match the failing answer.
    dialog->selectFormatbyType(1);
    dialog->setNameText(QStringLiteral("my usb stick 2024"));
    dialog->okButtonAction();
    // Both states are set before okButtonAction returns. The raised guard keeps the list from
    // being reloaded while the erase is under way.
    EXPECT_TRUE(dialog->isFormatting());
    EXPECT_TRUE(mac.view.isReloadGuardRaised());
    // From here on neither stick nor dialog is used: the rebuild after the erase may have taken
    // them away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return endDialog() != nullptr; }, 8000));
    EXPECT_EQ(endDialog()->title(), QStringLiteral("格式化失败"));
    EXPECT_FALSE(endDialog()->detail().isEmpty());
    // Shows that the failure came back from diskutil and was not a refusal made before anything
    // ran.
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
    // Any diskutil call fails from now on, whatever its arguments, so the test need not know the
    // exact rename command.
    mac.sandbox.answerAnything(QStringLiteral("diskutil"), {}, 1);
    stick->renameButtonAction();
    EXPECT_FALSE(findWidget<QWidget>(stick, "renameView")->isHidden());
    findWidget<QLineEdit>(stick, "renameTextField")->setText(QStringLiteral("photos"));
    stick->renameOkButtonAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !findWidget<QLabel>(stick, "noteLabel")->isHidden(); }, 5000));
    EXPECT_TRUE(findWidget<QLabel>(stick, "noteLabel")->text().startsWith(QStringLiteral("重命名失败")));
    // Label and record both still hold the old name: the typed one must not show up before the
    // volume really has it.
    EXPECT_EQ(findWidget<QLabel>(stick, "nameLabel")->text(), QStringLiteral("STICK"));
    EXPECT_EQ(stick->volume()->volumeName, QStringLiteral("STICK"));

    // A blank name closes the field and changes nothing.
    stick->renameButtonAction();
    // A single space counts as blank, so no rename is tried and the name label takes the place of
    // the field again.
    findWidget<QLineEdit>(stick, "renameTextField")->setText(QStringLiteral(" "));
    stick->renameOkButtonAction();
    EXPECT_TRUE(findWidget<QWidget>(stick, "renameView")->isHidden());
    EXPECT_FALSE(findWidget<QLabel>(stick, "nameLabel")->isHidden());
}

TEST(DiskViewTest, FailedMountKeepsTheStateAndSaysWhy)
{
    MacView mac;
    mac.view.resetBeginload();
    mac.box(QStringLiteral("disk5s1"))->mouseDownAction();
    ASSERT_FALSE(mac.view.mountState());
    // Only the mount of this volume fails. The list command keeps its fixture answer, which the
    // rebuild further down depends on.
    mac.sandbox.answer(QStringLiteral("diskutil"), {QStringLiteral("mount"), QStringLiteral("disk5s1")}, {}, 1);
    mac.view.mountButAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mac.view.note().isEmpty(); }, 5000));
    EXPECT_TRUE(mac.view.note().startsWith(QStringLiteral("装载失败")));
    // And the list is built again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mac.view.isLoading() && !mac.view.isEmpty(); }, 8000));
    const QList<QStringList> calls = mac.sandbox.callsOf(QStringLiteral("diskutil"));
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const QStringList& call) {
        return call == QStringList{QStringLiteral("mount"), QStringLiteral("disk5s1")};
    }));
}

// Compares the first argument only, so an erase with any type, name or volume counts. A call
// without arguments gives an empty verb and does not match.
bool reachedDiskutil(const Sandbox& sandbox, const QString& verb)
{
    const QList<QStringList> calls = sandbox.callsOf(QStringLiteral("diskutil"));
    return std::any_of(calls.begin(), calls.end(), [&verb](const QStringList& call) { return call.value(0) == verb; });
}

TEST(DiskViewTest, TheWindowRefusesTheRunningSystemAsTheCommandLineDoes)
{
    MacView mac;
    DiskBoxViewController* system = mac.box(QStringLiteral("disk1s5"));
    // The refusal is computed once and then expected everywhere: note() is the wording of the
    // window, message() that of the command line. The whole list goes in because other volumes on
    // the same disk matter too.
    const Result refusal = EraseVolume(system->volume(), mac.records).canRun();
    ASSERT_FALSE(refusal.ok());
    EXPECT_EQ(RenameVolume(system->volume(), mac.records, QStringLiteral("Photos")).canRun().note(), refusal.note());

    // Asked for at once, without a question first.
    system->formatButtonAction();
    EXPECT_EQ(system->formatDialog(), nullptr);
    EXPECT_FALSE(findWidget<QLabel>(system, "noteLabel")->isHidden());
    EXPECT_EQ(findWidget<QLabel>(system, "noteLabel")->text(), refusal.note());

    system->renameButtonAction();
    findWidget<QLineEdit>(system, "renameTextField")->setText(QStringLiteral("Photos"));
    // The field opens even for the system volume; the refusal comes when the name is confirmed.
    // The label and the record keep the old name.
    system->renameOkButtonAction();
    EXPECT_EQ(findWidget<QLabel>(system, "noteLabel")->text(), refusal.note());
    EXPECT_FALSE(findWidget<QLabel>(system, "nameLabel")->isHidden());
    EXPECT_EQ(system->volume()->volumeName, QStringLiteral("Macintosh HD"));

    // The command line refuses with the same guard. Its diskutil answers
    // share their files with ours: one at a time.
    Dispatch::queue(QStringLiteral("disk")).waitForDone(5000);
    const ZelvornRun command = runZelvorn({QStringLiteral("disk"), QStringLiteral("format"), QStringLiteral("disk1s5"), QStringLiteral("ExFAT"),
                                           QStringLiteral("X"), QStringLiteral("--yes")});
    EXPECT_EQ(command.status, 1);
    EXPECT_EQ(command.err.toStdString(), (QStringLiteral("zelvorn: ") + refusal.message() + QLatin1Char('\n')).toStdString());

    // An answer to a question asked before is refused by the same guard,
    // and the end dialog says why.
    system->makeSureToFormatSelectVolumeWithName(QStringLiteral("X"), QStringLiteral("ExFAT"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mac.view.formatEndDialog() != nullptr; }, 8000));
    EXPECT_EQ(mac.view.formatEndDialog()->title(), QStringLiteral("格式化失败"));
    EXPECT_EQ(mac.view.formatEndDialog()->detail(), refusal.note());
    EXPECT_FALSE(DiskOperations::isErasing());
    mac.view.formatEndDialog()->closeWindow();
    // Looks back over the whole test: neither the buttons nor the late answer let a changing
    // command through.
    EXPECT_FALSE(reachedDiskutil(mac.sandbox, QStringLiteral("eraseVolume")));
    EXPECT_FALSE(reachedDiskutil(mac.sandbox, QStringLiteral("rename")));
}

TEST(DiskViewTest, ARenameThatWentThroughShowsTheNameTheVolumeHasNow)
{
    MacView mac;
    DiskBoxViewController* stick = mac.box(QStringLiteral("disk2s1"));
    // The type arrives after the box is shown, and the new name depends on it: on FAT "photos"
    // would become "PHOTOS", while ExFAT keeps it as typed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stick->volume()->volumeType == QStringLiteral("ExFAT"); }, 5000));
    stick->renameButtonAction();
    findWidget<QLineEdit>(stick, "renameTextField")->setText(QStringLiteral("photos"));
    stick->renameOkButtonAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return findWidget<QLabel>(stick, "nameLabel")->text() == QStringLiteral("photos"); }, 5000));
    EXPECT_EQ(stick->volume()->volumeName, QStringLiteral("photos"));
    EXPECT_FALSE(findWidget<QLabel>(stick, "nameLabel")->isHidden());
    EXPECT_TRUE(findWidget<QLabel>(stick, "noteLabel")->isHidden());
    EXPECT_TRUE(mac.sandbox.callsOf(QStringLiteral("diskutil"))
                    .contains(QStringList{QStringLiteral("rename"), QStringLiteral("disk2s1"), QStringLiteral("photos")}));
}

// Unlike MacView::box, a missing path is not a failure here. Waits call this while the list is
// being rebuilt, when the box may be absent for a while.
DiskBoxViewController* boxIn(const DiskManagerViewController& view, const QString& path)
{
    for (DiskBoxViewController* candidate : view.boxes())
        if (candidate->volume()->volumePath == path)
            return candidate;
    return nullptr;
}

TEST(DiskViewTest, EraseDialogStaysAndItsEndReachesTheViewShownThen)
{
    Sandbox sandbox(QStringLiteral("macos"));
    answerDiskutilFrom(sandbox, QStringLiteral("mac-macbook"));
    // Held by pointer so that the view can be destroyed in the middle of the test while the erase
    // goes on.
    auto first = std::make_unique<DiskManagerViewController>();
    first->showVolumes(DiskOperations::loadVolumes(CVolumeMgr::Guard::Bypass)->value());
    DiskBoxViewController* stick = boxIn(*first, QStringLiteral("disk2s1"));
    ASSERT_NE(stick, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stick->volume()->volumeType == QStringLiteral("ExFAT"); }, 5000));
    stick->mouseDownAction();
    first->formatButAction();
    MakeSureFormatViewController* dialog = stick->formatDialog();
    ASSERT_NE(dialog, nullptr);
    // QPointer turns null when the window is deleted, so later checks can ask about it without
    // touching a dead object.
    const QPointer<QWidget> dialogWindow = dialog->window();

    // The disk queue is held, so the erase is still running while we look.
    QSemaphore held;
    // The job keeps a reference to the semaphore, so it must be released before the test ends. Up
    // to that point the checks are EXPECTs: a failing ASSERT would return early with the job still
    // waiting on a semaphore that is gone.
    Dispatch::queue(QStringLiteral("disk")).async([&held] { held.acquire(); });
    dialog->okButtonAction();
    EXPECT_TRUE(DiskOperations::isErasing());
    EXPECT_TRUE(first->isReloadGuardRaised());
    // Escape and the window's close button are two separate ways out, and both have to be refused
    // while the erase runs.
    QTest::keyClick(dialogWindow, Qt::Key_Escape);
    dialogWindow->close();
    EXPECT_TRUE(dialogWindow && dialogWindow->isVisible()) << "the running erase keeps its dialog";

    // The main window is closed and opened again: a new view, which waits
    // for the erase rather than show an empty list.
    first.reset();
    EXPECT_TRUE(dialogWindow && dialogWindow->isVisible());
    DiskManagerViewController second;
    second.createView();
    // Gives the second view time to start loading if it were going to. Empty and not loading
    // together mean that it is waiting, not that it found nothing.
    QTest::qWait(700);
    EXPECT_TRUE(second.isEmpty());
    EXPECT_FALSE(second.isLoading());

    held.release();
    // The erase was begun from a view that no longer exists, so its end has to be shown by the one
    // open now.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.formatEndDialog() != nullptr; }, 8000));
    EXPECT_EQ(second.formatEndDialog()->title(), QStringLiteral("格式化完成"));
    // Either way of going is accepted: deleted, which makes the pointer null, or merely hidden.
    EXPECT_TRUE(!dialogWindow || !dialogWindow->isVisible());
    EXPECT_FALSE(DiskOperations::isErasing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !second.isEmpty() && !second.isLoading(); }, 8000));
    EXPECT_NE(boxIn(second, QStringLiteral("disk2s1")), nullptr);
    const QList<QStringList> calls = sandbox.callsOf(QStringLiteral("diskutil"));
    // Exactly one erase ran, with the type and name the dialog proposed, so neither the attempts
    // to close it nor the second view started another.
    EXPECT_EQ(std::count(calls.begin(), calls.end(),
                         QStringList{QStringLiteral("eraseVolume"), QStringLiteral("ExFAT"), QStringLiteral("STICK"), QStringLiteral("disk2s1")}),
              1);
    second.formatEndDialog()->closeWindow();
}

TEST(DiskViewTest, TypeMenuOpensUnderTheTypeButton)
{
    MacView mac;
    mac.box(QStringLiteral("disk2s1"))->mouseDownAction();
    mac.view.formatButAction();
    MakeSureFormatViewController* dialog = mac.box(QStringLiteral("disk2s1"))->formatDialog();
    ASSERT_NE(dialog, nullptr);
    // Moves the dialog away from the screen's origin, so a menu placed in local instead of global
    // coordinates would miss the expected spot.
    dialog->window()->move(320, 283);
    dialog->openMenuAction();
    ASSERT_NE(dialog->typeMenu(), nullptr);
    const auto* button = dialog->findChild<QPushButton*>(QStringLiteral("typeSelectBut"));
    ASSERT_NE(button, nullptr);
    // The middle of the button's lower edge in screen coordinates, the same system in which the
    // menu window gives its geometry.
    const QPoint below = button->mapToGlobal(QPoint(button->width() / 2, button->height()));
    const QRect menu = dialog->typeMenu()->window()->geometry();
    EXPECT_EQ(menu.top(), below.y() + 2);
    // One pixel is allowed for rounding: QRect::center of a menu 100 wide at x = 0 gives 49, while
    // half the width is 50.
    EXPECT_LE(std::abs(menu.center().x() - below.x()), 1) << menu.x() << " " << below.x();
    dialog->closeWindow();
}

TEST(DiskViewTest, AnUnreadableListIsSaid)
{
    Sandbox sandbox(QStringLiteral("macos"));
    sandbox.useStandins({QStringLiteral("diskutil")});
    sandbox.answer(QStringLiteral("diskutil"), {QStringLiteral("list"), QStringLiteral("-plist")}, {}, 1);
    DiskManagerViewController view;
    view.createView();
    // The list stays empty here, so the end of loading is the one thing to wait for. The note then
    // tells a failed reading apart from a machine without volumes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isLoading(); }, 5000));
    EXPECT_EQ(view.note(), QStringLiteral("无法读取磁盘列表：diskutil list failed"));
    EXPECT_TRUE(view.isEmpty());
    EXPECT_FALSE(findWidget<TextImageButton>(view, "openBut")->buttonEnabled());
}

// The stick of the lsblk fixture as UDisks2 knows it, on a private system bus.
struct LinuxStick {
    // The bus needs the sandbox and the service needs the bus, so the members below have to stay
    // declared in this order.
    LinuxStick() : bus(sandbox, PrivateBus::Kind::System), udisks(bus, fixturePath(QStringLiteral("../disk/udisks2.py")))
    {
        answerLsblkFrom(sandbox, QStringLiteral("lsblk-usb-stick.json"));
        udisks.call(QStringLiteral("/org/freedesktop/UDisks2"), QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("AddDevice"),
                    {QStringLiteral("sda1"), QStringLiteral("DataTraveler"), QStringLiteral("/media/ana/KINGSTON"), true});
    }
    Sandbox sandbox;
    PrivateBus bus;
    DBusMock udisks;
};

// Turns records into text, so lists read at different times can be compared although their objects
// differ. A volume without a mount point leaves a space at the end, as in "sda1 KINGSTON ".
QStringList listed(const QList<VolumeRef>& records)
{
    QStringList rows;
    for (const VolumeRef& record : records)
        rows << QStringLiteral("%1 %2 %3").arg(record->volumePath, record->volumeName, record->volumeMountPoint);
    return rows;
}

TEST(DiskViewTest, AfterAnUnmountTheListIsAFreshOne)
{
    LinuxStick machine;
    ASSERT_TRUE(machine.udisks.isRunning());
    DiskManagerViewController view;
    view.createView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isEmpty() && !view.isLoading(); }, 8000));
    DiskBoxViewController* stick = boxIn(view, QStringLiteral("sda1"));
    ASSERT_NE(stick, nullptr);
    stick->mouseDownAction();
    ASSERT_TRUE(view.mountState());
    // The first load must be quite over, or its guard could hold back the rebuilds this test is
    // about.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isReloadGuardRaised(); }, 5000));

    // From now on lsblk sees the stick unmounted. UDisks2 reports the change
    // before its call returns, so a rebuild is queued behind the unmount
    // and the unmount's own rebuild comes within the enumeration guard.
    QJsonDocument after = QJsonDocument::fromJson(readFixture(QStringLiteral("disk/lsblk-usb-stick.json")));
    QJsonObject root = after.object();
    QJsonArray disks = root.value(QStringLiteral("blockdevices")).toArray();
    // Qt's JSON values are copies, so a change reaches the document only when each level is put
    // back: partition, children, disk, then the list of disks.
    for (qsizetype i = 0; i < disks.size(); ++i) {
        QJsonObject disk = disks[i].toObject();
        if (disk.value(QStringLiteral("kname")) != QLatin1String("sda"))
            continue;
        QJsonArray partitions = disk.value(QStringLiteral("children")).toArray();
        QJsonObject partition = partitions[0].toObject();
        partition.insert(QStringLiteral("mountpoint"), QJsonValue::Null);
        partition.insert(QStringLiteral("mountpoints"), QJsonArray{QJsonValue::Null});
        partitions[0] = partition;
        disk.insert(QStringLiteral("children"), partitions);
        disks[i] = disk;
    }
    root.insert(QStringLiteral("blockdevices"), disks);
    machine.sandbox.answerAnything(QStringLiteral("lsblk"), QJsonDocument(root).toJson());

    // The list shown before goes with the first rebuild after the unmount.
    const QPointer<DiskBoxViewController> before(stick);
    view.mountButAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !machine.udisks.calls(QStringLiteral("/org/freedesktop/UDisks2/block_devices/sda1")).isEmpty(); }, 5000));
    // The conditions have to hold together: between two rebuilds the list may look finished for a
    // moment while the guard is still up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !before && !view.isLoading() && boxIn(view, QStringLiteral("sda1")) && !view.isReloadGuardRaised(); }, 10000));
    QList<VolumeRef> shown;
    for (DiskBoxViewController* box : view.boxes())
        shown << box->volume();
    const QStringList fresh = listed(DiskOperations::loadVolumes(CVolumeMgr::Guard::Bypass)->value());
    EXPECT_EQ(listed(shown), fresh);
    // Makes sure that the comparison above is not between two equally old lists: the mount point
    // must be gone.
    EXPECT_TRUE(fresh.contains(QStringLiteral("sda1 KINGSTON ")));
    EXPECT_TRUE(view.note().isEmpty()) << qPrintable(view.note());
}

} // namespace

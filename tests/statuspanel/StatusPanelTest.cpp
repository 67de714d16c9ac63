#include "platform/Platform.h"
#include "ui/MStatusAttachedWindow.h"
#include "statuspanel/StatusBarView.h"
#include "statuspanel/StatusView.h"
#include "statuspanel/SystemActions.h"
#include "support/DBusMock.h"
#include "support/Sandbox.h"
#include "switches/HightActionViewController.h"
#include "ui/ConfirmViewController.h"
#include "ui/TransientNote.h"

#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Notes the requests in the order they are emitted. The connections last as long as the item and
// point at this recorder, so the item must not emit after the recorder is gone.
struct Recorder {
    void listenTo(StatusBarView& item)
    {
        QObject::connect(&item, &StatusBarView::showMainWindowAsked, &item, [this] { requests << QStringLiteral("show"); });
        QObject::connect(&item, &StatusBarView::freeUpAsked, &item, [this] { requests << QStringLiteral("freeUp"); });
    }
    QStringList requests;
};

// The sandbox is declared first, so it is in place before the item is built and outlives it.
class StatusPanelTest : public ::testing::Test {
protected:
    Sandbox sandbox;
    StatusBarView item{false};
};

TEST_F(StatusPanelTest, ClicksOpenAFreshPanelAndHideIt)
{
    EXPECT_TRUE(item.panelHidden());
    item.mouseDown();
    ASSERT_FALSE(item.panelHidden());
    // A QPointer turns null when its object is deleted, which lets the test tell a hidden panel
    // from a replaced one.
    QPointer<StatusView> first = item.statusView();
    ASSERT_TRUE(item.attachedWindow());
    EXPECT_TRUE(item.attachedWindow()->isVisible());

    item.mouseDown();
    EXPECT_TRUE(item.panelHidden());
    EXPECT_FALSE(item.attachedWindow()->isVisible());
    EXPECT_TRUE(first) << "hiding keeps the panel until the next opening";

    item.mouseDown();
    EXPECT_FALSE(item.panelHidden());
    EXPECT_FALSE(first) << "each opening builds a new panel";
    EXPECT_NE(item.statusView(), nullptr);
}

// The check at 500 ms shows that leaving does not hide the panel at once; the wait after it allows
// up to two seconds in all.
TEST_F(StatusPanelTest, HidesOneSecondAfterThePointerLeftBoth)
{
    item.mouseDown();
    item.mouseInWindow(true);
    item.mouseInWindow(false);
    QTest::qWait(500);
    EXPECT_FALSE(item.panelHidden());
    EXPECT_TRUE(QTest::qWaitFor([&] { return item.panelHidden(); }, 1500));
}

// Leaving the icon arms the hide check, and entering the panel 300 ms later must call it off. The
// last look comes 1600 ms after leaving, well past the second.
TEST_F(StatusPanelTest, MovingFromTheIconIntoThePanelKeepsItOpen)
{
    item.mouseDown();
    item.mouseEntered();
    item.mouseExited();
    QTest::qWait(300);
    item.mouseInWindow(true);
    QTest::qWait(1300);
    EXPECT_FALSE(item.panelHidden());
}

// closeMattachedWindow() plays the loss of focus. The results are checked without running the
// event loop, so the hiding has to happen within the call itself.
TEST_F(StatusPanelTest, LosingKeyHidesAtOnceOnlyWithThePointerOutside)
{
    item.mouseDown();
    item.mouseInWindow(true);
    item.attachedWindow()->closeMattachedWindow();
    EXPECT_FALSE(item.panelHidden()) << "pointer over the panel";

    item.mouseInWindow(false);
    item.attachedWindow()->closeMattachedWindow();
    EXPECT_TRUE(item.panelHidden()) << "no one-second wait";
}

TEST_F(StatusPanelTest, MainWindowRequestHidesThePanelAndIsForwarded)
{
    Recorder recorder;
    recorder.listenTo(item);
    item.mouseDown();
    item.showMainWindow();
    item.freeUpButtonAction();
    EXPECT_TRUE(item.panelHidden());
    EXPECT_EQ(recorder.requests, (QStringList{QStringLiteral("show"), QStringLiteral("freeUp")}));
}

TEST_F(StatusPanelTest, AnchorHangsFromTheIconsBottomCentre)
{
    // The centre is 1000 + 12 and the anchor lies 3 to its left, at 1009. The y value is top plus
    // height, 28, where QRect::bottom() would give 27. An empty rectangle gives -3 and 0 by the
    // same sum.
    EXPECT_EQ(StatusBarView::anchorFor(QRect(1000, 0, 24, 28)), QPointF(1009, 28));
    EXPECT_EQ(StatusBarView::anchorFor(QRect()), QPointF(-3, 0));
}

TEST_F(StatusPanelTest, WithoutTheIconsPlaceTheHideCheckIsArmedAtOpening)
{
    // The tray never says where the icon is, so no pointer-leave will come.
    item.mouseDown();
    // No pointer event has been sent, so only the opening itself can have armed the check. It must
    // still leave the panel up for a while.
    QTest::qWait(300);
    EXPECT_FALSE(item.panelHidden());
    EXPECT_TRUE(QTest::qWaitFor([&] { return item.panelHidden(); }, 2000));

    // With the pointer over the panel it stays.
    item.mouseDown();
    item.mouseInWindow(true);
    // Longer than the second after which the check would have hidden the panel.
    QTest::qWait(1500);
    EXPECT_FALSE(item.panelHidden());
}

TEST_F(StatusPanelTest, OpenedFromTheWindowsButtonItStaysWhileThePointerRestsThere)
{
    QWidget window;
    window.setGeometry(200, 200, 300, 200);
    QToolButton button(&window);
    button.setGeometry(240, 10, 30, 30);
    window.show();
    // Moves the real cursor instead of calling mouseInWindow(), because here the item has to find
    // out for itself that the pointer rests on the button.
    QCursor::setPos(button.mapToGlobal(button.rect().center()));
    item.openPanelBelow(&button);
    QTest::qWait(1600);
    EXPECT_FALSE(item.panelHidden()) << "the button stands where the tray icon would";

    // Well away from the button. The item is told nothing, so it must notice the move by looking
    // again.
    QCursor::setPos(QPoint(5, 900));
    EXPECT_TRUE(QTest::qWaitFor([&] { return item.panelHidden(); }, 2500));
}

TEST_F(StatusPanelTest, ItWaitsForTheAnswerToAQuestionItAsked)
{
    item.mouseDown();
    item.mouseInWindow(true);
    QDialog question;
    // show() returns at once where exec() would block, so the test can go on while the modal
    // question is up.
    question.setModal(true);
    question.show();
    // The question takes the pointer and the focus.
    item.mouseInWindow(false);
    // With the pointer outside, this call would normally hide the panel at once; the open question
    // must hold that back as well as the timed check.
    item.attachedWindow()->closeMattachedWindow();
    QTest::qWait(1500);
    EXPECT_FALSE(item.panelHidden()) << "its note on what came of it shows here";

    question.close();
    // No further pointer event is sent, so the hiding must resume by itself once the question is
    // gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return item.panelHidden(); }, 2500));
}

TEST_F(StatusPanelTest, OpeningRunsTheIsOpenTool)
{
    item.mouseDown();
    const QString stamp = sandbox.runtimeDir() + QStringLiteral("/zelvorn/status-panel-opened");
    // The tool runs on its own time, so its file is polled. A missing file has size 0, and a new
    // QFileInfo each time avoids a cached size.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(stamp).size() > 0; }, 5000));
}

// The warm-up draws a rehearsal of the panel offscreen before any opening:
// it must read, probe and announce nothing. The panel beside it, built the
// same way, does all three.
TEST(StatusViewTest, ARehearsalIsOnlyDrawn)
{
    Sandbox sandbox(QStringLiteral("macos"));
    sandbox.useStandins({QStringLiteral("defaults"), QStringLiteral("/usr/bin/sw_vers")});
    sandbox.answer(QStringLiteral("sw_vers"), {QStringLiteral("-productVersion")}, "10.15.7\n");
    const QString stamp = sandbox.runtimeDir() + QStringLiteral("/zelvorn/status-panel-opened");
    for (const StatusView::Role role : {StatusView::Role::Rehearsal, StatusView::Role::Panel}) {
        const bool rehearsal = role == StatusView::Role::Rehearsal;
        // Calls and stamp are cleared so that each pass is judged by its own traces only.
        sandbox.clearCalls();
        QFile::remove(stamp);
        MStatusAttachedWindow window(nullptr, QPointF(), nullptr, 1, 5.0);
        // The window is the parent and deletes the view at the end of each pass.
        auto* view = new StatusView(&window, role);
        window.host(view);
        QImage canvas(window.size(), QImage::Format_ARGB32_Premultiplied);
        // Draws into an image without showing the window, so the test needs no opening to get a
        // painted panel.
        window.render(&canvas);
        if (rehearsal)
            QTest::qWait(500);
        else
            ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isReadingVolume() && !view->switchGrid()->isBusy() && QFileInfo(stamp).size() > 0; }, 10000));
        // One comparison serves both roles: the rehearsal must have made no probe, and the real
        // panel at least one.
        EXPECT_EQ(sandbox.callsOf(QStringLiteral("defaults")).isEmpty(), rehearsal) << "probes, rehearsal " << rehearsal;
        EXPECT_EQ(QFileInfo::exists(stamp), !rehearsal) << "announced, rehearsal " << rehearsal;
        EXPECT_FALSE(view->isReadingVolume() || view->isReadingBrightness());
    }
}

// The method names in recorded order, so comparing the list checks sequence and repeats as well as
// presence.
QStringList logindMethods(DBusMock& logind)
{
    QStringList methods;
    for (const DBusMock::Call& call : logind.calls(QStringLiteral("/org/freedesktop/login1")))
        methods << call.method;
    return methods;
}

TEST(StatusViewTest, PowerButtonsKeepThePanelOpenAndNoteARefusal)
{
    Sandbox sandbox;
    PrivateBus system(sandbox, PrivateBus::Kind::System);
    PrivateBus session(sandbox, PrivateBus::Kind::Session);
    DBusMock logind(system, QStringLiteral("logind"));
    ASSERT_TRUE(logind.isRunning());
    StatusBarView item(false);
    item.mouseDown();
    item.mouseInWindow(true);
    StatusView* view = item.statusView();
    int asked = 0;
    // Agrees every time and counts the questions in the same expression.
    view->setPowerQuestion([&](ConfirmViewController&) { return ++asked > 0; });
    view->sleepButtonAction();
    view->restartButtonAction();
    view->shutdownButtonAction();
    const QStringList expected{QStringLiteral("Suspend"), QStringLiteral("Reboot"), QStringLiteral("PowerOff")};
    EXPECT_TRUE(QTest::qWaitFor([&] { return logindMethods(logind) == expected; }, 10000)) << logindMethods(logind).join(' ').toStdString();
    EXPECT_EQ(asked, 3) << "logind confirms nothing itself";
    EXPECT_FALSE(item.panelHidden());
    EXPECT_EQ(TransientNote::current(view), nullptr);

    // Replaces the mock's Suspend with a body that raises AccessDenied. The signature stays "b",
    // so the call still reaches the body and is refused there.
    logind.addMethod(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Suspend"),
                     QStringLiteral("b"), QString(),
                     QStringLiteral("raise dbus.exceptions.DBusException('Access denied', name='org.freedesktop.DBus.Error.AccessDenied')"));
    view->sleepButtonAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return TransientNote::current(view) != nullptr; }, 10000));
    EXPECT_EQ(TransientNote::current(view)->text(), SystemActions::failureNote(SystemActions::PowerAction::Sleep));
    // The note must belong to the panel's own window, which is why the panel has to stay open
    // after a refusal.
    EXPECT_EQ(TransientNote::current(view)->window(), item.attachedWindow());
}

TEST(StatusViewTest, SettingsOpenTheDesktopsToolAndHideThePanel)
{
    Sandbox sandbox;
    // The variable is a colon-separated list, and GNOME has to be recognised in second place. Both
    // tools are installed, so only the desktop decides which one runs.
    sandbox.setEnv("XDG_CURRENT_DESKTOP", QStringLiteral("ubuntu:GNOME"));
    sandbox.useStandins({QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings")});
    StatusBarView item(false);
    item.mouseDown();
    // With the pointer over the panel the timed check can't hide it, so the hiding seen below
    // comes from opening the settings.
    item.mouseInWindow(true);
    item.statusView()->openSetButtonAction();
    EXPECT_TRUE(QTest::qWaitFor([&] { return item.panelHidden(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sandbox.callsOf(QStringLiteral("gnome-control-center")).isEmpty(); }, 5000));
    EXPECT_EQ(sandbox.callsOf(QStringLiteral("gnome-control-center")).value(0), QStringList());
    EXPECT_TRUE(sandbox.callsOf(QStringLiteral("systemsettings")).isEmpty());
}

TEST(StatusViewTest, NoSettingsToolKeepsThePanelOpenToSaySo)
{
    Sandbox sandbox;
    // Narrows the search to the sandbox's own directory, where this test installs no settings
    // tool.
    sandbox.setEnv("PATH", sandbox.path(QStringLiteral("bin")));
    StatusBarView item(false);
    item.mouseDown();
    item.mouseInWindow(true);
    item.statusView()->openSetButtonAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return TransientNote::current(item.statusView()) != nullptr; }, 5000));
    EXPECT_EQ(TransientNote::current(item.statusView())->text(), SystemActions::settingsFailureNote());
    EXPECT_FALSE(item.panelHidden());
}

// Every case reports version 15.0, even where only System Preferences is present, so the choice
// has to follow from which application exists. With two present, the one in /Applications wins.
TEST(StatusViewTest, MacSettingsOpenTheFirstSettingsApplicationThatExists)
{
    struct Case {
        QStringList present;
        QString opened;
    };
    const Case cases[] = {
        {{QStringLiteral("/Applications/System Preferences.app"), QStringLiteral("/System/Applications/System Preferences.app")},
         QStringLiteral("/Applications/System Preferences.app")},
        {{QStringLiteral("/System/Applications/System Preferences.app")}, QStringLiteral("/System/Applications/System Preferences.app")},
        {{QStringLiteral("/System/Applications/System Settings.app")}, QStringLiteral("/System/Applications/System Settings.app")},
    };
    for (const Case& c : cases) {
        // A new sandbox per case, so applications written for one case are not found in the next.
        Sandbox sandbox(QStringLiteral("macos"));
        sandbox.useStandins({QStringLiteral("/usr/bin/open"), QStringLiteral("/usr/bin/sw_vers")});
        sandbox.answerAnything(QStringLiteral("sw_vers"), "15.0\n");
        for (const QString& app : c.present)
            sandbox.writeFile(QStringLiteral("toolroot") + app + QStringLiteral("/Contents/Info.plist"), "<plist/>");
        StatusView view;
        view.openSetButtonAction();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sandbox.callsOf(QStringLiteral("open")).isEmpty(); }, 5000));
        EXPECT_EQ(sandbox.callsOf(QStringLiteral("open")).value(0), QStringList{c.opened});
    }
}

} // namespace

/*
 * Drives a real main window inside a throwaway sandbox and checks what it shows, what it signals
 * and what it asks of the system. Each test builds its sandbox first, then any private buses and
 * mocks, and the controller last, because the controller meets that environment as it starts up.
 * Effects that leave the window, such as bus calls, launched tools and the login item, arrive
 * later, so those tests wait with a time limit before they look. The two tests at the end cover
 * the editing shortcuts, first the mapping from key to action name and then delivery to the
 * focused field.
 */
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/SystemInfo.h"
#include "app/MainViewController.h"
#include "base/Dispatch.h"
#include "app/MyNSApplication.h"
#include "base/format/Format.h"
#include "statuspanel/SystemActions.h"
#include "support/DBusMock.h"
#include "support/FindWidget.h"
#include "support/Sandbox.h"
#include "taskmanager/TaskManagerViewController.h"
#include "ui/ConfirmViewController.h"
#include "ui/TransientNote.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The first-launch registration runs off the window's thread.
bool loginItemsSettled()
{
    // Gives up after 10 seconds and returns false, so a stuck job fails the test instead of
    // hanging it.
    return Dispatch::queue(QStringLiteral("loginitems")).waitForDone(10000);
}

// Counts the signals a controller sends. The lambdas keep a pointer to this object, so it must
// neither move nor go away while the controller can still emit.
struct Recorder {
    void listenTo(MainViewController& controller)
    {
        QObject::connect(&controller, &MainViewController::toolPicked, &controller, [this](const QString& id) { picked << id; });
        QObject::connect(&controller, &MainViewController::miniWindowAsked, &controller, [this] { ++minimized; });
        QObject::connect(&controller, &MainViewController::quitAsked, &controller, [this] { ++quits; });
    }
    QStringList picked;
    int minimized = 0;
    int quits = 0;
};

TEST(MainWindowTest, ToolsAreBuiltInOrderAndOnePaintedSelected)
{
    Sandbox sandbox;
    MainViewController controller;
    Recorder recorder;
    recorder.listenTo(controller);
    // The ids come from the controller itself, so a tool added to that list without a widget of
    // the same id fails here.
    for (const QString& id : MainViewController::toolIds())
        EXPECT_NE(findWidget<QWidget>(controller, id), nullptr) << id.toStdString();
    EXPECT_NE(qobject_cast<TaskManagerViewController*>(findWidget<QWidget>(controller, QStringLiteral("TaskManager"))), nullptr);

    // Goes through the slot with the button as its argument, so the id must be worked out from the
    // button and then announced once through toolPicked.
    controller.selectTypeButtonAction(findWidgetWith<QPushButton>(controller, "toolId", QStringLiteral("Cleanup")));
    EXPECT_EQ(controller.currentToolId(), QStringLiteral("Cleanup"));
    EXPECT_EQ(recorder.picked, QStringList{QStringLiteral("Cleanup")});
    // Checks the flag and the painted colour together. For Cleanup the title must be 14, 13, 12,
    // and for every other id 102, 105, 120, so two buttons that look selected are caught.
    for (const QString& id : MainViewController::toolIds()) {
        const bool selected = id == QLatin1String("Cleanup");
        EXPECT_EQ(controller.isToolButtonSelected(id), selected) << id.toStdString();
        const QColor title = findWidgetWith<QPushButton>(controller, "toolId", id)->palette().color(QPalette::ButtonText);
        EXPECT_EQ(title, selected ? getColor(14, 13, 12, 1) : getColor(102, 105, 120, 1)) << id.toStdString();
    }
    // The current id and the highlight part ways here: currentToolId stays Cleanup, while the
    // Cleanup button is no longer marked as selected.
    controller.changeTabWithidStr(QStringLiteral("NotATool"));
    EXPECT_EQ(controller.currentToolId(), QStringLiteral("Cleanup")) << "an unknown id leaves the tab as it was";
    EXPECT_FALSE(controller.isToolButtonSelected(QStringLiteral("Cleanup")));
}

TEST(MainWindowTest, UserAndShutdownButton)
{
    Sandbox sandbox;
    MainViewController controller;
    EXPECT_EQ(controller.userName(), Platform::current().systemInfo().loginName());
    // The four leading spaces belong to the expected text.
    EXPECT_EQ(findWidget<QPushButton>(controller, "ShutdownBut")->text(), QStringLiteral("    关机"));
    // Left of the name, inside the circle and clear of the letter.
    const auto fill = [](const QPixmap& picture) {
        // A sixth of the width in and half way down: a picture 60 pixels square is sampled at 10,
        // 30.
        const QImage image = picture.toImage();
        return image.pixelColor(image.width() / 6, image.height() / 2);
    };
    // No picture anywhere: the initial on the pale accent, not a blank.
    ASSERT_FALSE(controller.userPicture().isNull());
    EXPECT_EQ(fill(controller.userPicture()), QColor(223, 231, 251));

    // The file name has no suffix to tell the format from, hence the explicit PNG when saving. The
    // picture is written before the second controller is built, since the first one started when
    // there was none.
    QImage face(64, 64, QImage::Format_RGB32);
    face.fill(Qt::red);
    face.save(sandbox.path(QStringLiteral("home/.face")), "PNG");
    MainViewController withPicture;
    EXPECT_EQ(fill(withPicture.userPicture()), QColor(Qt::red));
}

TEST(MainWindowTest, KeysHideAndQuit)
{
    Sandbox sandbox;
    MainViewController controller;
    Recorder recorder;
    recorder.listenTo(controller);
    // Key handling and focus depend on an active window, so the test stops here if the window
    // never gets there.
    controller.show();
    controller.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&controller));
    // Ctrl+W asks for the window to be minimised and does not quit: the request shows up in
    // minimized, not in quits.
    QTest::keyClick(&controller, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(recorder.minimized, 1);

    // Tab walks the tool buttons.
    findWidgetWith<QPushButton>(controller, "toolId", QStringLiteral("Applications"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), findWidgetWith<QPushButton>(controller, "toolId", QStringLiteral("TaskManager")));

    // Quitting is only asked for by signal. Nothing here acts on it, so the test process lives on
    // to count it.
    QTest::keyClick(&controller, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(recorder.quits, 1);
}

TEST(MainWindowTest, PowerMenuAsksFirstThenLogindWithoutASessionManager)
{
    Sandbox sandbox;
    // Both buses are private to the test, so a power command can't reach the machine that runs it.
    // No mock is put on the session bus, which leaves logind on the system bus to take the calls.
    PrivateBus system(sandbox, PrivateBus::Kind::System);
    PrivateBus session(sandbox, PrivateBus::Kind::Session);
    DBusMock logind(system, QStringLiteral("logind"));
    ASSERT_TRUE(logind.isRunning());
    MainViewController controller;
    QStringList asked;
    // Stands in for the confirmation dialog. Returning true means go ahead, and the recorded title
    // shows which action was being confirmed.
    controller.setPowerQuestion([&](ConfirmViewController& question) {
        asked << question.actionTitle();
        return true;
    });
    QMenu* menu = controller.powerMenu();
    QStringList titles;
    // Triggers the entries in menu order, so the order of the titles is also the expected order of
    // the questions and the bus calls.
    for (QAction* action : menu->actions()) {
        titles << action->text();
        EXPECT_FALSE(action->icon().isNull());
        action->trigger();
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("关机"), QStringLiteral("睡眠"), QStringLiteral("重启")}));
    // The button is a second way to power off. It must ask again, which gives the fourth question
    // and the fourth call.
    findWidget<QPushButton>(controller, "ShutdownBut")->click();
    QStringList methods;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The mock returns its whole call list on every poll. Without clearing, a poll that
            // saw two calls followed by one that saw four would add up to six.
            methods.clear();
            for (const DBusMock::Call& call : logind.calls(QStringLiteral("/org/freedesktop/login1")))
                methods << call.method;
            return methods.size() == 4;
        },
        10000));
    EXPECT_EQ(methods, (QStringList{QStringLiteral("PowerOff"), QStringLiteral("Suspend"), QStringLiteral("Reboot"), QStringLiteral("PowerOff")}));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("关机"), QStringLiteral("睡眠"), QStringLiteral("重启"), QStringLiteral("关机")}));
    // Success is silent: a note appears only when an action fails.
    EXPECT_EQ(TransientNote::current(&controller), nullptr);
}

TEST(MainWindowTest, FailuresOfItsActionsAreNotedInTheWindow)
{
    Sandbox sandbox;
    PrivateBus system(sandbox, PrivateBus::Kind::System);
    PrivateBus session(sandbox, PrivateBus::Kind::Session);
    DBusMock logind(system, QStringLiteral("logind"));
    ASSERT_TRUE(logind.isRunning());
    // Replaces the mock's Suspend with one that takes a boolean, returns nothing and raises an
    // access error, so the request reaches logind and is turned down there.
    logind.addMethod(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Suspend"),
                     QStringLiteral("b"), QString(),
                     QStringLiteral("raise dbus.exceptions.DBusException('Access denied', name='org.freedesktop.DBus.Error.AccessDenied')"));
    MainViewController controller;
    controller.setPowerQuestion([](ConfirmViewController&) { return true; });
    controller.show();
    controller.sleepButtonAction();
    // The refusal comes back over the bus after sleepButtonAction has returned, so the note has to
    // be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return TransientNote::current(&controller) != nullptr; }, 10000));
    EXPECT_EQ(TransientNote::current(&controller)->text(), SystemActions::failureNote(SystemActions::PowerAction::Sleep));

    // No settings tool anywhere on PATH.
    sandbox.setEnv("PATH", sandbox.path(QStringLiteral("bin")));
    controller.userInfoSetAction();
    // The note about sleep may still be on show, so waiting for just any note could end too early.
    // The text has to match as well.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return TransientNote::current(&controller) && TransientNote::current(&controller)->text() == SystemActions::settingsFailureNote(); },
        10000));
}

TEST(MainWindowTest, FirstLaunchAddsTheInstalledProgramToLoginItemsOnce)
{
    Sandbox sandbox;
    // This desktop entry is what makes the program count as installed.
    const QString entry = sandbox.writeFile(QStringLiteral("data/applications/zelvorn.desktop"), "[Desktop Entry]\nType=Application\nName=Zelvorn\nExec=zelvorn\n");
    const QString autostart = sandbox.configDir() + QStringLiteral("/autostart/zelvorn.desktop");
    { MainViewController first; }
    // Without this wait the check could run before the queue has written the entry.
    ASSERT_TRUE(loginItemsSettled());
    EXPECT_TRUE(QFileInfo::exists(autostart));
    // Removing the entry makes a second registration visible, as the file would come back.
    QFile::remove(autostart);
    { MainViewController second; }
    // The wait matters even more for a check that something is absent: without it the test could
    // pass just because the job had not run yet.
    ASSERT_TRUE(loginItemsSettled());
    EXPECT_FALSE(QFileInfo::exists(autostart)) << "later launches leave login items alone";
    Q_UNUSED(entry);
}

TEST(MainWindowTest, NotInstalledStillRecordsTheFirstLaunch)
{
    Sandbox sandbox;
    // Points the search for installed programs at a folder that does not exist.
    sandbox.setEnv("XDG_DATA_DIRS", sandbox.path(QStringLiteral("nothing")));
    { MainViewController first; }
    ASSERT_TRUE(loginItemsSettled());
    // The launch is recorded although there was nothing to add, so the first-launch step counts as
    // done from here on.
    EXPECT_TRUE(Platform::current().preferences().objectForKey(QStringLiteral("FirstLaunchRecorded")).toBool());
    EXPECT_FALSE(QFileInfo::exists(sandbox.configDir() + QStringLiteral("/autostart")));
}

TEST(MainWindowTest, MacLoginItemGoesThroughSystemEvents)
{
    Sandbox sandbox(QStringLiteral("macos"));
    sandbox.useStandins({QStringLiteral("/usr/bin/osascript"), QStringLiteral("/usr/bin/sw_vers")});
    sandbox.answerAnything(QStringLiteral("sw_vers"), "14.5\n");
    sandbox.writeFile(QStringLiteral("toolroot/Applications/Zelvorn.app/Contents/Info.plist"), "<plist/>");
    { MainViewController first; }
    ASSERT_TRUE(loginItemsSettled());
    const QList<QStringList> scripts = sandbox.callsOf(QStringLiteral("osascript"));
    // Stops here unless there is exactly one call, as the next check indexes the list.
    ASSERT_EQ(scripts.size(), 1);
    EXPECT_EQ(scripts[0].value(1),
              QStringLiteral("tell application \"System Events\" to make login item at end with properties {path:\"/Applications/Zelvorn.app\", hidden:false}"));
}

TEST(MainWindowTest, ShortcutsOpenSystemSettingsPages)
{
    Sandbox sandbox;
    sandbox.setEnv("XDG_CURRENT_DESKTOP", QStringLiteral("GNOME"));
    sandbox.useStandins({QStringLiteral("gnome-control-center")});
    MainViewController controller;
    controller.openChangeDesktopBg();
    controller.userInfoSetAction();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sandbox.callsOf(QStringLiteral("gnome-control-center")).size() == 2; }, 5000));
    QStringList pages;
    for (const QStringList& call : sandbox.callsOf(QStringLiteral("gnome-control-center")))
        pages << call.join(QLatin1Char(' '));
    // The two programs are started independently and may record their calls in either order, so
    // the pages are sorted before comparing.
    pages.sort();
    EXPECT_EQ(pages, (QStringList{QStringLiteral("background"), QStringLiteral("users")}));
}

TEST(EditingShortcutsTest, ControlStandsForCommand)
{
    // An empty action means the key is not an editing shortcut. Modifiers must match exactly:
    // Ctrl+Z is undo, Ctrl+Shift+Z is redo, and Shift+Z or Ctrl+Alt+A is nothing.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* action;
    };
    const Case cases[] = {
        {Qt::Key_X, Qt::ControlModifier, "cut"},   {Qt::Key_C, Qt::ControlModifier, "copy"},
        {Qt::Key_V, Qt::ControlModifier, "paste"}, {Qt::Key_Z, Qt::ControlModifier, "undo"},
        {Qt::Key_A, Qt::ControlModifier, "selectAll"}, {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "redo"},
        {Qt::Key_Z, Qt::ShiftModifier, ""},        {Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, ""},
        {Qt::Key_B, Qt::ControlModifier, ""},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(MyNSApplication::editingAction(event), QByteArray(c.action)) << c.action;
    }
}

TEST(EditingShortcutsTest, ActionsReachTheFocusedField)
{
    QLineEdit field;
    field.setText(QStringLiteral("磁盘名称"));
    field.show();
    field.setFocus();
    QApplication::setActiveWindow(&field);
    // Clears any selection that came with the focus, so the text selected below can only come from
    // the action.
    field.deselect();
    ASSERT_EQ(QApplication::focusWidget(), &field);
    EXPECT_TRUE(MyNSApplication::sendAction("selectAll"));
    EXPECT_EQ(field.selectedText(), QStringLiteral("磁盘名称"));
    // With the focus gone there is no widget to receive the action, and sendAction reports that by
    // returning false.
    field.clearFocus();
    EXPECT_FALSE(MyNSApplication::sendAction("selectAll")) << "no responder takes it";
}

} // namespace

// The program in a Wayland session: run by run_under_weston.sh inside a
// headless Weston with QT_QPA_PLATFORM=wayland. It goes through every tab,
// the tray panel from the window's button, About and a question, and fails
// on any warning of Qt's Wayland platform (a missing protocol, a window it
// could not place or parent).
#include "app/AppDelegate.h"
#include "launchers/QuickVisit.h"
#include "base/Dispatch.h"
#include "base/settings/SettingsStore.h"
#include "ui/MStatusAttachedWindow.h"
#include "support/FindWidget.h"
#include "support/Sandbox.h"
#include "ui/ConfirmViewController.h"
#include "ui/RoundedWindow.h"

#include <QApplication>
#include <QMutex>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

QMutex warningsLock;
QStringList warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    fprintf(stderr, "%s: %s\n", qPrintable(category), qPrintable(message));
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    // Qt's own, not the program's categories (zelvorn.*): ours log what the
    // sandbox lacks (a sound server, a disk service), which is not the point.
    if (category.startsWith(QLatin1String("zelvorn.")))
        return;
    QMutexLocker lock(&warningsLock);
    warnings << category + QStringLiteral(": ") + message;
}

QWindow* handleOf(QWidget* widget)
{
    return widget ? widget->window()->windowHandle() : nullptr;
}

// The pop-up the application is showing modally, once the window system has it on screen.
QWidget* shownModal()
{
    QWidget* modal = nullptr;
    const bool shown = QTest::qWaitFor([&modal] {
        modal = QApplication::activeModalWidget();
        return modal && modal->windowHandle() && modal->windowHandle()->isExposed();
    }, 10000);
    return shown ? modal : nullptr;
}

class WaylandSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) << qPrintable(QGuiApplication::platformName());
        SettingsStore::seedFromBundle();
        SettingsStore::setValue(QStringLiteral("IsFristTime"), QStringLiteral("1"));
        ASSERT_TRUE(delegate.applicationDidFinishLaunching());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate.mainAttachedWindow(), 10000));
    }

    Sandbox sandbox;
    AppDelegate::Options options{false};
    AppDelegate delegate{options};
};

TEST_F(WaylandSessionTest, EveryTabOpens)
{
    MainViewController* main = delegate.mainWC();
    for (const QString& id : MainViewController::toolIds()) {
        main->selectTypeButtonAction(findWidgetWith<QPushButton>(main, "toolId", id));
        QTest::qWait(300);
        EXPECT_EQ(main->currentToolId(), id);
        EXPECT_TRUE(findWidget<QWidget>(main, id)->isVisible()) << qPrintable(id);
    }
}

TEST_F(WaylandSessionTest, TheTrayPanelOpensFromTheWindowsButtonAsItsChild)
{
    auto* button = delegate.mainWC()->findChild<QWidget*>(QStringLiteral("panelButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << "without a tray the window offers the panel";
    QTest::mouseClick(button, Qt::LeftButton);
    MStatusAttachedWindow* panel = delegate.startBarView()->attachedWindow();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, 10000));
    EXPECT_EQ(panel->windowHandle()->transientParent(), handleOf(delegate.mainAttachedWindow()));
    QTest::qWait(300);
}

TEST_F(WaylandSessionTest, TheVolumeSliderPopsUpOverTheWindow)
{
    delegate.mainWC()->openSoundView();
    QWidget* popUp = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&popUp] {
        popUp = QApplication::activePopupWidget();
        return popUp && popUp->windowHandle() && popUp->windowHandle()->isExposed();
    }, 10000));
    EXPECT_EQ(popUp->windowHandle()->transientParent(), handleOf(delegate.mainAttachedWindow()));
    popUp->close();
}

TEST_F(WaylandSessionTest, AboutIsAChildOfTheWindow)
{
    QWindow* parent = nullptr;
    QTimer::singleShot(0, [this, &parent] {
        if (QWidget* about = shownModal()) {
            parent = about->windowHandle()->transientParent();
            QTest::qWait(300);
        }
        delegate.aboutVC()->closeWindow();
    });
    delegate.aboutMenuItemAction();
    EXPECT_EQ(parent, handleOf(delegate.mainAttachedWindow()));
}

TEST_F(WaylandSessionTest, AQuestionIsAChildOfTheWindowItIsAbout)
{
    ConfirmViewController question(QStringLiteral("Empty the Trash?"), QStringLiteral("It cannot be undone."), QStringLiteral("Empty"));
    QWindow* parent = nullptr;
    QTimer::singleShot(0, [&question, &parent] {
        if (QWidget* asked = shownModal()) {
            parent = asked->windowHandle()->transientParent();
            QTest::qWait(300);
        }
        question.choose(false);
    });
    EXPECT_FALSE(question.runModal(delegate.mainWC()));
    EXPECT_EQ(parent, handleOf(delegate.mainAttachedWindow()));
}

TEST_F(WaylandSessionTest, TheX11OnlyWaysStayClosed)
{
    // An X display beside the session (Xwayland) and wmctrl installed: still
    // no window manager of ours to ask.
    sandbox.setEnv("XDG_SESSION_TYPE", QStringLiteral("x11"));
    sandbox.setEnv("DISPLAY", QStringLiteral(":0"));
    sandbox.useStandins({QStringLiteral("wmctrl")});
    const QuickVisitRow* desktop = QuickVisit::rowNamed(QStringLiteral("desktop"));
    ASSERT_NE(desktop, nullptr);
    EXPECT_FALSE(QuickVisit::available(*desktop).ok());
    EXPECT_FALSE(QuickVisit::open(*desktop).ok());
    EXPECT_TRUE(sandbox.calls().isEmpty());
    // The compositor blends; the rounded mask over xcb is for X11 alone.
    EXPECT_TRUE(RoundedWindow::compositingActive());
    EXPECT_TRUE(delegate.mainAttachedWindow()->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(delegate.mainAttachedWindow()->mask().isEmpty());
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(collectWarnings);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelvorn"));
    QCoreApplication::setApplicationName(QStringLiteral("zelvorn-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    Dispatch::finishBackgroundWork();
    QMutexLocker lock(&warningsLock);
    for (const QString& warning : warnings)
        fprintf(stderr, "Qt warned: %s\n", qPrintable(warning));
    if (!warnings.isEmpty())
        result = 1;
    return result;
}

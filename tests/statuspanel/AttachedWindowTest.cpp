/*
 * Checks the pop-up windows that hang below a point of the status bar: their geometry, their looks
 * per system version, and what they tell their owner. Each window is built around a plain widget
 * of known size, so the expected frame can be worked out from the margin and the gap. Signals are
 * gathered in a RecordingOwner, and most events are sent directly to the window, so the order of
 * the recorded words can be compared at once. The modal pop-up is the exception: it runs its own
 * event loop and is closed by a timer.
 */
#include "base/format/Format.h"
#include "ui/MStatusAttachedWindow.h"
#include "ui/PopStatusAttachedWindow.h"
#include "ui/StatusAttachedWindow.h"
#include "support/Sandbox.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Notes the window's signals as words in the order they arrive. The connections live as long as
// the window and write to this object, so declare it before the window, as the tests here do, to
// have it destroyed later.
struct RecordingOwner {
    void listenTo(AttachedWindow& window)
    {
        QObject::connect(&window, &AttachedWindow::pointerInsideChanged, &window,
                         [this](bool inside) { events << (inside ? QStringLiteral("in") : QStringLiteral("out")); });
        QObject::connect(&window, &AttachedWindow::hideAsked, &window, [this] { events << QStringLiteral("hide"); });
    }
    QStringList events;
};

QWidget* view(int w, int h)
{
    auto* v = new QWidget;
    v->resize(w, h);
    return v;
}

TEST(AttachedWindowTest, HangsBelowThePointCentredOnIt)
{
    Sandbox sandbox;
    MStatusAttachedWindow panel(view(300, 240), QPointF(500, 30), nullptr, 1, 5.0);
    // View margin 2 on each side.
    EXPECT_EQ(panel.size(), QSize(304, 244));
    // The panel is 300 + 2 * 2 = 304 wide, so its left edge is 500 - 152 = 348. Its top is the
    // point's y plus the gap, 30 + 5 = 35.
    EXPECT_EQ(panel.pos(), QPoint(500 - 152, 35));
    EXPECT_EQ(panel.hostedView()->pos(), QPoint(2, 2));

    // This window has a margin of 1, which makes it 482 wide. The left edge is -3 - 241 = -244: a
    // position left of the screen origin is kept and not moved to 0.
    StatusAttachedWindow host(view(480, 600), QPointF(-3, 0), nullptr, 1, 5.0);
    EXPECT_EQ(host.size(), QSize(482, 602));
    EXPECT_EQ(host.pos(), QPoint(-3 - 241, 5));
}

TEST(AttachedWindowTest, LooksFollowTheSystemVersion)
{
    Sandbox sandbox;
    const AttachedWindow::Look panel = MStatusAttachedWindow::panelLook();
    EXPECT_EQ(panel.backgroundColor, getColor(49, 50, 53, 0.9f));
    EXPECT_EQ(panel.cornerRadius, 10);
    EXPECT_EQ(panel.viewMargin, 2);
    EXPECT_FALSE(panel.movableByBackground);

    struct Case {
        qint32 version;
        float alpha;
        QColor hostBorder;
    };
    // The rows sit around the points where the looks change: the alpha drops from 0.98 to 0.9
    // between 1008 and 1009, and the host's border colour is the other one from 1016 on. The last
    // row shows that much higher versions keep the same look.
    const Case cases[] = {
        {1008, 0.98f, getColor(0, 0, 0, 0.3f)}, {1009, 0.9f, getColor(0, 0, 0, 0.3f)}, {1016, 0.9f, getColor(51, 57, 81, 0.9f)}, {1500, 0.9f, getColor(51, 57, 81, 0.9f)},
    };
    for (const Case& c : cases) {
        const AttachedWindow::Look host = StatusAttachedWindow::hostLook(c.version);
        const AttachedWindow::Look pop = PopStatusAttachedWindow::popLook(c.version);
        EXPECT_EQ(host.backgroundColor, getColor(223, 231, 251, c.alpha)) << c.version;
        EXPECT_EQ(host.borderColor, c.hostBorder) << c.version;
        EXPECT_EQ(pop.backgroundColor, getColor(255, 255, 255, c.alpha)) << c.version;
        EXPECT_EQ(pop.borderColor, getColor(0, 0, 0, 0.3f));
        EXPECT_TRUE(host.movableByBackground && pop.movableByBackground);
    }
    StatusAttachedWindow host(view(10, 10), QPointF(), nullptr, 1, 5.0);
    EXPECT_EQ(host.windowBackgroundBlurRadius(), 400);
}

TEST(AttachedWindowTest, OwnerHearsPointerAndHiding)
{
    Sandbox sandbox;
    RecordingOwner owner;
    MStatusAttachedWindow panel(view(100, 100), QPointF(), nullptr, 1, 5.0);
    owner.listenTo(panel);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent delivers before it returns, so the words are recorded without running the event
    // loop.
    QApplication::sendEvent(&panel, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&panel, &leave);
    panel.closeMattachedWindow();
    EXPECT_EQ(owner.events, (QStringList{QStringLiteral("in"), QStringLiteral("out"), QStringLiteral("hide")}));

    // The main window host asks to hide when it is about to close, not when
    // it loses key status.
    RecordingOwner hostOwner;
    StatusAttachedWindow host(view(100, 100), QPointF(), nullptr, 1, 5.0);
    hostOwner.listenTo(host);
    host.show();
    QEvent deactivate(QEvent::ActivationChange);
    QApplication::sendEvent(&host, &deactivate);
    // Covers both the showing and the activation change: neither may ask the owner to hide.
    EXPECT_TRUE(hostOwner.events.isEmpty());
    host.close();
    EXPECT_EQ(hostOwner.events, QStringList{QStringLiteral("hide")});
}

TEST(AttachedWindowTest, ClosingAModalPopUpEndsItsRun)
{
    Sandbox sandbox;
    // The first round closes the window by a call, the second by the Escape key; both must end
    // exec().
    for (int way = 0; way < 2; ++way) {
        PopStatusAttachedWindow pop(view(200, 100), QPointF(), nullptr, 1, 5.0);
        pop.centerOnScreen();
        // Queued before exec(), because exec() blocks here; the timer fires inside the loop that
        // exec() runs.
        QTimer::singleShot(50, &pop, [&pop, way] {
            if (way == 0)
                pop.close();
            else
                QTest::keyClick(&pop, Qt::Key_Escape);
        });
        bool finished = false;
        // Tied to the pop-up, so it cannot fire into a later test.
        QTimer::singleShot(5000, &pop, [&finished] { EXPECT_TRUE(finished) << "modal run did not end"; });
        pop.exec();
        finished = true;
        EXPECT_FALSE(pop.isVisible());
    }
}

} // namespace

namespace {

// The same key has opposite results: the panel asks its owner to hide, while the main window host
// reports nothing, so Escape cannot make it vanish.
TEST(AttachedWindowTest, EscapeClosesThePanelNotTheMainWindow)
{
    Sandbox sandbox;
    RecordingOwner panelOwner;
    MStatusAttachedWindow panel(view(300, 240), QPointF(500, 30), nullptr, 1, 5.0);
    panelOwner.listenTo(panel);
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_EQ(panelOwner.events, QStringList{QStringLiteral("hide")});

    RecordingOwner hostOwner;
    StatusAttachedWindow host(view(480, 600), QPointF(0, 0), nullptr, 1, 5.0);
    hostOwner.listenTo(host);
    QTest::keyClick(&host, Qt::Key_Escape);
    EXPECT_TRUE(hostOwner.events.isEmpty());
}

} // namespace

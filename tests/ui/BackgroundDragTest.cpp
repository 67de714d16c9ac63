/*
 * Replays scripted mouse gestures on frameless-style windows dragged by their background and
 * checks how far each window moved. One table of gestures serves both tests: play sends its steps
 * as mouse events and returns the change in position, which is compared with the shift the table
 * expects. The attached windows are checked for movement alone, the launcher bubble also for
 * whether it asked to open the main window. Each gesture gets a new window, so nothing left over
 * from one can affect the next.
 */
#include "app/BaseWindow.h"
#include "ui/PopStatusAttachedWindow.h"
#include "ui/StatusAttachedWindow.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One mouse event. Offsets count from the press point, not from the step before, so {40, 30}
// followed by {60, 40} is a further move of 20 by 10.
struct Step {
    QEvent::Type type;
    // From where the button went down.
    QPoint offset;
    // As in Qt's events, this is the button that caused the event, so it is None for a move.
    Qt::MouseButton button;
    // The buttons down after the event: a release of the left button has Left above and None here.
    Qt::MouseButtons held;
};

struct Gesture {
    const char* name;
    QList<Step> steps;
    // How far the window moved; a gesture that moved nothing was a click.
    QPoint shift;
    // Kept apart from shift because a gesture can move nothing and still be no click, as when the
    // button is let go elsewhere.
    bool click;
};

constexpr auto Press = QEvent::MouseButtonPress;
constexpr auto Move = QEvent::MouseMove;
constexpr auto Release = QEvent::MouseButtonRelease;
constexpr auto Left = Qt::LeftButton;
constexpr auto None = Qt::NoButton;

const QList<Gesture>& gestures()
{
    // The tremble of {2, 1} has a Manhattan length of 3, under Qt's default drag distance of 10,
    // while {40, 30} makes 70. The drag expects the full {60, 40}, so the few pixels travelled
    // before it began are not lost.
    static const QList<Gesture> all{
        // Scripted input and some touchpads: press and release at once.
        {"an instantaneous click", {{Press, {}, Left, Left}, {Release, {}, Left, None}}, {}, true},
        {"a click, then the pointer goes on", {{Press, {}, Left, Left}, {Release, {}, Left, None}, {Move, {40, 30}, None, None}}, {}, true},
        {"a tremble below the drag distance", {{Press, {}, Left, Left}, {Move, {2, 1}, None, Left}, {Release, {2, 1}, Left, None}}, {}, true},
        {"a drag",
         {{Press, {}, Left, Left}, {Move, {3, 0}, None, Left}, {Move, {40, 30}, None, Left}, {Move, {60, 40}, None, Left}, {Release, {60, 40}, Left, None}},
         {60, 40},
         false},
        // The release went to another window: nothing held, nothing moves.
        {"the button let go elsewhere", {{Press, {}, Left, Left}, {Move, {40, 30}, None, None}}, {}, false},
    };
    return all;
}

// Plays a gesture on the window, starting inside it; how far it moved.
QPoint play(QWidget& window, const Gesture& gesture)
{
    const QPoint before = window.pos();
    // Taken once, before any step, so the pointer's path stays fixed on the screen while the
    // window moves beneath it.
    const QPoint start = window.mapToGlobal(QPoint(20, 20));
    for (const Step& step : gesture.steps) {
        const QPointF global(start + step.offset);
        // Worked out anew at each step, since the window may have moved. If it has already shifted
        // by {40, 30}, the pointer at offset {60, 40} is at local (40, 30), not (80, 60).
        const QPointF local = window.mapFromGlobal(global);
        QMouseEvent event(step.type, local, local, global, step.button, step.held, Qt::NoModifier);
        // sendEvent returns after the event is handled, so the next step sees the window's new
        // position.
        QApplication::sendEvent(&window, &event);
    }
    return window.pos() - before;
}

QWidget* content()
{
    auto* view = new QWidget;
    view->resize(200, 150);
    return view;
}

TEST(BackgroundDragTest, AttachedWindowsMoveOnlyPastTheDragDistanceWithTheButtonHeld)
{
    Sandbox sandbox;
    // Factories rather than finished windows, because every gesture needs its own: the last one in
    // the table ends without a release.
    const std::function<std::unique_ptr<QWidget>()> windows[] = {
        [] { return std::make_unique<StatusAttachedWindow>(content(), QPointF(400, 200), nullptr, 1, 5.0); },
        [] { return std::make_unique<PopStatusAttachedWindow>(content(), QPointF(400, 200), nullptr, 1, 5.0); },
    };
    for (const auto& make : windows) {
        for (const Gesture& gesture : gestures()) {
            const std::unique_ptr<QWidget> window = make();
            window->show();
            EXPECT_EQ(play(*window, gesture), gesture.shift) << window->metaObject()->className() << ": " << gesture.name;
        }
    }
}

struct OpenRecorder {
    void listenTo(BaseWindow& bubble)
    {
        // The lambda keeps a pointer to this recorder, which must therefore stay where it is while
        // signals may arrive.
        QObject::connect(&bubble, &BaseWindow::openMainWindowAsked, &bubble, [this] { ++opened; });
    }
    int opened = 0;
};

TEST(BackgroundDragTest, TheLauncherBubbleOpensOnAClickAndMovesOnADrag)
{
    Sandbox sandbox;
    for (const Gesture& gesture : gestures()) {
        BaseWindow bubble;
        OpenRecorder recorder;
        recorder.listenTo(bubble);
        bubble.move(400, 300);
        bubble.show();
        EXPECT_EQ(play(bubble, gesture), gesture.shift) << gesture.name;
        // Compares the exact count, so a click that opened twice fails as well. The pointer moving
        // on after a click must not add a second opening.
        EXPECT_EQ(recorder.opened, gesture.click ? 1 : 0) << gesture.name;
    }
}

} // namespace

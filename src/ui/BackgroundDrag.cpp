/*
 * Follows one press through to its release and tells the caller when it has become a window move;
 * the caller does the moving.
 */
#include "ui/BackgroundDrag.h"

#include <QApplication>

void BackgroundDrag::press(const QPoint& globalPosition, const QPoint& windowTopLeft)
{
    pressed_ = true;
    started_ = false;
    pressedAt_ = globalPosition;
    // Pointer at (110, 220), window at (100, 200): the grab is (10, 20), which origin() subtracts
    // again.
    grab_ = globalPosition - windowTopLeft;
}

BackgroundDrag::Step BackgroundDrag::follow(const QPoint& globalPosition, Qt::MouseButtons buttons)
{
    if (!pressed_)
        return Step::None;
    // The release went elsewhere (another window, a grab): this is no drag.
    if (!(buttons & Qt::LeftButton)) {
        release();
        return Step::None;
    }
    if (started_)
        return Step::Follow;
    // Manhattan length adds both axes: 6 across and 4 down count as 10.
    if ((globalPosition - pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return Step::None;
    started_ = true;
    return Step::Start;
}

void BackgroundDrag::release()
{
    pressed_ = false;
    started_ = false;
}

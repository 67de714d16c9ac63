#pragma once

#include <QPoint>
#include <Qt>

// Moving a window by its background. A press alone moves nothing: scripted
// input and some touchpads deliver press and release in one go, and a
// window manager asked to move the window then finds the button already up
// and leaves the window stuck to the pointer. The move starts only once the
// pointer has gone past the drag distance with the left button still held.
class BackgroundDrag {
public:
    enum class Step {
        // Nothing to do: no press, below the drag distance, or button up.
        None,
        // The pointer just went past the drag distance: start moving.
        Start,
        // A move under way: put the window at origin().
        Follow,
    };

    void press(const QPoint& globalPosition, const QPoint& windowTopLeft);
    Step follow(const QPoint& globalPosition, Qt::MouseButtons buttons);
    void release();

    // Where the window's top left goes for the pointer at globalPosition.
    QPoint origin(const QPoint& globalPosition) const { return globalPosition - grab_; }
    // True from Start until release: the press was a move, not a click.
    bool started() const { return started_; }

private:
    bool pressed_ = false;
    bool started_ = false;
    QPoint pressedAt_;
    QPoint grab_;
};

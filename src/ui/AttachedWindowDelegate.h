#pragma once

// What an attached pop-up window tells the object that owns it. Both
// requests are optional: the defaults do nothing.
class AttachedWindowDelegate {
public:
    virtual ~AttachedWindowDelegate() = default;
    // The pointer entered (true) or left (false) the window.
    virtual void mouseInWindow(bool inside) { (void)inside; }
    // The window lost key status or is about to close.
    virtual void isHiddenWindow() {}
};

using MStatusAttachedWindowDelegate = AttachedWindowDelegate;
using StatusAttachedWindowDelegate = AttachedWindowDelegate;
using PopStatusAttachedWindowDelegate = AttachedWindowDelegate;

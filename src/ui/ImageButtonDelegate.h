#pragma once

class QMouseEvent;
class QAbstractButton;

// Told after a click on a TCImageButton or IconATextButton has been tracked.
class ImageButtonDelegate {
public:
    virtual ~ImageButtonDelegate() = default;
    virtual void moushDownInButton(QAbstractButton* button, QMouseEvent* event)
    {
        (void)button;
        (void)event;
    }
};

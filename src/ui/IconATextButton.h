#pragma once

#include "ui/ImageButton.h"
#include "ui/ImageButtonDelegate.h"

// Image button with an icon at its left and a black, left-aligned caption
// in the light typeface.
class IconATextButton : public ImageButton {
    Q_OBJECT
public:
    explicit IconATextButton(QWidget* parent = nullptr);

    void setTextWithName(const QString& name, const QRectF& frame);
    void setDelegate(ImageButtonDelegate* delegate) { delegate_ = delegate; }

protected:
    QColor captionColorFor(State state) const override;
    void afterMouseUp(QMouseEvent* event) override;

private:
    ImageButtonDelegate* delegate_ = nullptr;
};

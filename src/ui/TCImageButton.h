#pragma once

#include "ui/ImageButton.h"
#include "ui/ImageButtonDelegate.h"

// Image button with a centred white caption (grey when disabled).
class TCImageButton : public ImageButton {
    Q_OBJECT
public:
    explicit TCImageButton(QWidget* parent = nullptr);

    // Caption text; the image is drawn in (0, 0, width - 4, height).
    void setTextWithName(const QString& name, const QRectF& frame);
    void setDelegate(ImageButtonDelegate* delegate) { delegate_ = delegate; }

protected:
    QColor captionColorFor(State state) const override;
    void afterMouseUp(QMouseEvent* event) override;

private:
    ImageButtonDelegate* delegate_ = nullptr;
};

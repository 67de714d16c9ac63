#pragma once

#include "ui/ImageButton.h"

// Image button with a centred white caption (grey when disabled).
class TCImageButton : public ImageButton {
    Q_OBJECT
public:
    explicit TCImageButton(QWidget* parent = nullptr);

    // Caption text; the image is drawn in (0, 0, width - 4, height).
    void setTextWithName(const QString& name, const QRectF& frame);

protected:
    QColor captionColorFor(State state) const override;
};

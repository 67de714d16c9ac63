#pragma once

#include "ui/ImageButton.h"

// Image button with an icon at its left and a black, left-aligned caption
// in the light typeface.
class IconATextButton : public ImageButton {
    Q_OBJECT
public:
    explicit IconATextButton(QWidget* parent = nullptr);

    void setTextWithName(const QString& name, const QRectF& frame);

protected:
    QColor captionColorFor(State state) const override;
};

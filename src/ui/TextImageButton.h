#pragma once

#include "ui/ImageButton.h"

// Image button whose image fills the button and whose caption colour follows
// the image names (light secondary buttons grey, secondary ones dark, the
// rest white).
class TextImageButton : public ImageButton {
    Q_OBJECT
public:
    explicit TextImageButton(QWidget* parent = nullptr);

    // The caption label is made on the first call; later calls change the text.
    void setTextWithName(const QString& name, qreal fontSize);

protected:
    QColor captionColorFor(State state) const override;
    QRectF imageRectAfterLoading() const override;
};

/*
 * Stretches the image over the whole button and puts a caption on it. The image names steer both
 * the label's font and the caption's colour, so the images need to be set before the first
 * setTextWithName call.
 */
#include "ui/TextImageButton.h"

#include "base/format/Format.h"
#include "base/settings/Typefaces.h"

#include <QLabel>

TextImageButton::TextImageButton(QWidget* parent) : ImageButton(true, parent) {}

QRectF TextImageButton::imageRectAfterLoading() const
{
    return QRectF(QPointF(), QSizeF(size()));
}

void TextImageButton::setTextWithName(const QString& name, qreal fontSize)
{
    if (!textField()) {
        QLabel* label = ensureTextField();
        // Centred, then raised by one point: at size 16 in a button 40 high, the top is (40 - 18)
        // / 2 - 1 = 10.
        const int height = fontSize >= 16 ? 18 : 17;
        label->setGeometry(0, (this->height() - height) / 2 - 1, width(), height);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TranslucentBackground);
        // Decided on the first call only; a later fontSize changes neither font nor geometry.
        const bool regular = fontSize == 16 || normalImage().name() == QLatin1String("btn_pril_normal");
        label->setFont(regular ? Typefaces::regular(fontSize) : Typefaces::light(fontSize));
    }
    textField()->setText(name);
    refresh();
}

QColor TextImageButton::captionColorFor(State state) const
{
    const QString normal = normalImage().name();
    QColor color = normal == QLatin1String("btn_secl_normal") ? getColor(102, 102, 102, 1) : getColor(255, 255, 255, 1);
    if (normal == QLatin1String("btn_sec"))
        color = getColor(51, 57, 81, 1);
    // Active and Hover drop the colour chosen above and test their own image's name instead: a
    // "btn_sec" caption is dark at rest and turns bright blue once the hover image is
    // "btn_sec_hover". Disabled ignores the names.
    switch (state) {
    case State::Active: {
        const QString active = imageFor(State::Active).name();
        color = getColor(255, 255, 255, 0.4f);
        if (active == QLatin1String("btn_secl_press"))
            color = getColor(102, 102, 102, 1);
        if (active == QLatin1String("btn_sec_press"))
            color = getColor(0, 195, 248, 1);
        break;
    }
    case State::Hover: {
        const QString hover = imageFor(State::Hover).name();
        color = getColor(255, 255, 255, 1);
        if (hover == QLatin1String("btn_secl_hover"))
            color = getColor(102, 102, 102, 1);
        if (hover == QLatin1String("btn_sec_hover"))
            color = getColor(0, 195, 248, 1);
        break;
    }
    case State::Disabled:
        color = getColor(139, 147, 176, 1);
        break;
    case State::Normal:
        break;
    }
    return color;
}

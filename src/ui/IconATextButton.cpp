/*
 * Adds a caption to the shared image button, its label starting 20 pixels in to leave room for the
 * icon.
 */
#include "ui/IconATextButton.h"

#include "base/settings/Typefaces.h"

#include <QLabel>

IconATextButton::IconATextButton(QWidget* parent) : ImageButton(true, parent) {}

void IconATextButton::setTextWithName(const QString& name, const QRectF& frame)
{
    // Only the frame's size is used. Loading images resets this rectangle, so load them before
    // calling this.
    setDstRect(QRectF(0, 0, frame.width(), frame.height()));
    QLabel* label = ensureTextField();
    label->setText(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFont(Typefaces::light(12));
    label->setGeometry(rect().translated(20, 0));
    refresh();
}

QColor IconATextButton::captionColorFor(State state) const
{
    return state == State::Disabled ? QColor(Qt::gray) : QColor(Qt::black);
}

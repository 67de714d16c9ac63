/*
 * Lays a centred caption over an image, leaving states and clicks to ImageButton.
 */
#include "ui/TCImageButton.h"

#include <QLabel>

TCImageButton::TCImageButton(QWidget* parent) : ImageButton(true, parent) {}

void TCImageButton::setTextWithName(const QString& name, const QRectF& frame)
{
    // A frame 100 wide gives an image 96 wide. Loading images resets this rectangle, so load them
    // first.
    setDstRect(QRectF(0, 0, frame.width() - 4, frame.height()));
    QLabel* label = ensureTextField();
    label->setText(name);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(rect().translated(0, -2));
    refresh();
}

QColor TCImageButton::captionColorFor(State state) const
{
    return state == State::Disabled ? QColor(Qt::gray) : QColor(Qt::white);
}

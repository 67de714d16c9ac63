/*
 * Removes a push button's frame, padding and focus, leaving left-aligned text under a
 * pointing-hand cursor.
 */
#include "ui/QBHandButton.h"

QBHandButton::QBHandButton(QWidget* parent) : QPushButton(parent)
{
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; text-align: left; }"));
}

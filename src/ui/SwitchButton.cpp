/*
 * Paints a named bundle image over the whole button and shows interaction by opacity alone.
 */
#include "ui/SwitchButton.h"

#include "platform/Platform.h"

#include <QPainter>

SwitchButton::SwitchButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void SwitchButton::setImageName(const QString& name)
{
    image_ = Platform::current().bundle().imageNamed(name);
    update();
}

void SwitchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Disabled is tested first, so its 45% wins over the 80% of a held button. Clicks are left to
    // QAbstractButton.
    if (!isEnabled())
        painter.setOpacity(0.45);
    else if (isDown())
        painter.setOpacity(0.8);
    image_.paint(painter, QRectF(rect()));
}

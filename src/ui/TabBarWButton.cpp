/*
 * Draws a tab button as a rounded fill with a caption label over it; the fill follows the tracking
 * and focus state kept by ImageButton, while the caption colour ignores the state.
 */
#include "ui/TabBarWButton.h"

#include "base/format/Format.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

TabBarWButton::TabBarWButton(QWidget* parent) : ImageButton(false, parent) {}

void TabBarWButton::setTextWithName(const QString& name)
{
    // The label is laid out once, from the width at the first call, so the button needs its size
    // before then.
    if (!textField()) {
        QLabel* label = ensureTextField();
        label->setGeometry(0, 2, width(), 19);
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setPointSizeF(14);
        label->setFont(font);
    }
    textField()->setText(name);
    refresh();
}

QColor TabBarWButton::captionColorFor(State) const
{
    return getColor(45, 45, 45, 1);
}

QColor TabBarWButton::fillColor() const
{
    // Tracking is tested first, so its colour wins while both hold.
    if (isTracking())
        return getColor(137, 211, 243, 1);
    if (isFocus())
        return getColor(109, 194, 245, 1);
    return Qt::white;
}

void TabBarWButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 4, 4);
    painter.fillPath(path, fillColor());
}

#include "statuspanel/CustomSlider.h"

#include <QMouseEvent>
#include <QPainter>

CustomSlider::CustomSlider(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void CustomSlider::setValue(double value)
{
    value_ = qBound(0.0, value, 1.0);
    update();
}

void CustomSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A slider with nothing behind it must not look like an empty one.
    if (!isEnabled())
        painter.setOpacity(0.35);
    cell_.draw(painter, QRectF(rect()), value_, highlighted_);
}

void CustomSlider::enterEvent(QEnterEvent* event)
{
    highlighted_ = true;
    update();
    QWidget::enterEvent(event);
}

void CustomSlider::leaveEvent(QEvent* event)
{
    highlighted_ = false;
    update();
    QWidget::leaveEvent(event);
}

void CustomSlider::mousePressEvent(QMouseEvent* event)
{
    // A click makes the pop-up's window key, as for any panel.
    if (window())
        window()->activateWindow();
    moveTo(event->position().y());
}

void CustomSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        moveTo(event->position().y());
}

void CustomSlider::moveTo(qreal y)
{
    const qreal h = height();
    // y grows downwards, so it is flipped: at height 85, y = 17 gives 68 / 85 = 0.8. A drag past
    // either end is clamped in setValue, and moved carries the clamped value.
    setValue(h > 0 ? (h - y) / h : 0.0);
    Q_EMIT moved(value_);
}

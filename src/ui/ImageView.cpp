/*
 * Loads an image by name and paints it across the whole widget, at 45% opacity while disabled;
 * mouse events pass through to whatever lies beneath.
 */
#include "ui/ImageView.h"

#include "platform/Platform.h"

#include <QPainter>

ImageView::ImageView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageView::setImageName(const QString& name)
{
    image_ = Platform::current().bundle().imageNamed(name);
    update();
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.45);
    image_.paint(painter, QRectF(rect()));
}

/*
 * Draws the program's picture in a 56 by 56 frameless tool window that stays on top. Press, move
 * and release share one BackgroundDrag: the press records the pointer and the frame's corner, each
 * move asks it for a new origin, and the release tells a click from a drag.
 */
#include "app/BaseWindow.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

BaseWindow::BaseWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(56, 56);
    setToolTip(tr("打开 Zelvorn"));
}

void BaseWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        drag_.press(event->globalPosition().toPoint(), frameGeometry().topLeft());
}

void BaseWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pointer = event->globalPosition().toPoint();
    if (drag_.follow(pointer, event->buttons()) == BackgroundDrag::Step::None)
        return;
    QPoint origin = drag_.origin(pointer);
    // Only the top edge is held: an origin at y = -12 on a screen starting at 0 becomes 0.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        origin.setY(qMax(origin.y(), screen->geometry().top()));
    move(origin);
}

void BaseWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // Read before release() ends the drag.
    const bool clicked = event->button() == Qt::LeftButton && !drag_.started();
    drag_.release();
    if (clicked)
        emit openMainWindowAsked();
}

void BaseWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Platform::current().bundle().imageNamed(QStringLiteral("zelvorn")).paint(painter, QRectF(rect()).adjusted(4, 4, -4, -4));
}

/*
 * Draws the program's picture as a small floating launcher and tells a click from a drag. The
 * press records where the pointer sits inside the window and where the window was; moves use the
 * first and the release compares against the second.
 */
#include "shell/BaseWindow.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "shell/NotificationCenter.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

BaseWindow::BaseWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(56, 56);
    setToolTip(QStringLiteral("打开 Zelvorn"));
}

void BaseWindow::mousePressEvent(QMouseEvent* event)
{
    initialLocation_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    initialFrame_ = frameGeometry();
    NotificationCenter::defaultCenter().post(QStringLiteral("removeTableView"), this);
}

void BaseWindow::mouseMoveEvent(QMouseEvent* event)
{
    // Keeps the grabbed spot under the pointer. A press at (500, 300) on a window at (480, 280)
    // stores (20, 20), and moving to (510, 310) puts the window at (490, 290).
    QPoint origin = event->globalPosition().toPoint() - initialLocation_;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        origin.setY(qMax(origin.y(), screen->geometry().top()));
    move(origin);
}

void BaseWindow::mouseReleaseEvent(QMouseEvent*)
{
    // Only the end position counts: a drag brought back to its exact start is also taken as a
    // click.
    if (frameGeometry().topLeft() == initialFrame_.topLeft() && delegate_)
        delegate_->openMainWindow();
}

void BaseWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Platform::current().bundle().imageNamed(QStringLiteral("zelvorn")).paint(painter, QRectF(rect()).adjusted(4, 4, -4, -4));
}

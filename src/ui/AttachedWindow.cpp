/*
 * Wraps one view in a frameless dialog, paints the rounded background behind it and places it
 * relative to a point. host() sizes the window from the view and then calls attachToPoint(), which
 * needs that final size to centre it. Losing activation, being closed and Escape can each emit
 * hideAsked(), depending on the look and on modality, and the owner acts on it. Presses on the
 * background feed drag_, whose steps mouseMoveEvent() turns into a system move or into plain
 * move() calls.
 */
#include "ui/AttachedWindow.h"

#include "ui/RoundedBackground.h"
#include "ui/RoundedWindow.h"
#include "ui/TransientNote.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

AttachedWindow::AttachedWindow(QWidget* view, const QPointF& point, QWidget* window, int side, qreal distance, const Look& look,
                               Qt::WindowFlags flags)
    : QDialog(nullptr, flags | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , view_(view)
    , parentWindow_(window)
    , owner_(window)
    , side_(side)
    , distance_(distance)
    , look_(look)
{
    RoundedWindow::setUp(this);
    setAttribute(Qt::WA_Hover);
    setWindowOpacity(look_.windowAlpha);
    // Transient notes shown in this window match its surface.
    setProperty(TransientNote::kSurfaceProperty, look_.backgroundColor);
    setWindowBackgroundBlurRadius(look_.backgroundBlurRadius);
    // host() places the window from point_, so the point has to be stored before the view is
    // hosted.
    point_ = point;
    if (view_)
        host(view_);
    else
        attachToPoint(point);
}

void AttachedWindow::host(QWidget* view)
{
    view_ = view;
    if (view_->parentWidget() != this)
        view_->setParent(this);
    view_->move(look_.viewMargin, look_.viewMargin);
    // setParent() leaves a widget hidden, hence the explicit show().
    view_->show();
    // The margin counts on both sides: a 300 by 200 view with margin 1 gives a 302 by 202 window.
    resize(view_->size() + QSize(2 * look_.viewMargin, 2 * look_.viewMargin));
    attachToPoint(point_);
}

AttachedWindow::~AttachedWindow() = default;

AttachedWindow::Look AttachedWindow::lightLook(qint32 version)
{
    Look look;
    look.borderWidth = 0;
    look.viewMargin = 1;
    look.arrowBaseWidth = 15;
    look.arrowHeight = 10;
    look.cornerRadius = 8;
    look.movableByBackground = true;
    look.backgroundBlurRadius = version >= 1010 ? 400 : 0;
    return look;
}

void AttachedWindow::attachToPoint(const QPointF& point)
{
    point_ = point;
    QPointF anchor = point;
    // With a parent window the point is in that window's coordinates. Without one, or once it has
    // been destroyed and the QPointer is null, the point is used as a screen position.
    if (parentWindow_)
        anchor = parentWindow_->mapToGlobal(point.toPoint());
    // Side 1: below the point, centred on it horizontally.
    QPointF topLeft(anchor.x() - width() / 2.0, anchor.y() + distance_);
    // Other sides put the window above the point. With the anchor at y 500, a height of 200 and a
    // distance of 5 the top edge lands at 295, where side 1 gives 505.
    if (side_ != 1)
        topLeft = QPointF(anchor.x() - width() / 2.0, anchor.y() - height() - distance_);
    move(topLeft.toPoint());
}

void AttachedWindow::closeMattachedWindow()
{
    emit hideAsked();
}

void AttachedWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    RoundedBackground::paint(painter, rect(), look_, devicePixelRatioF());
}

void AttachedWindow::resizeEvent(QResizeEvent* event)
{
    RoundedWindow::updateShape(this, look_.cornerRadius);
    QDialog::resizeEvent(event);
}

void AttachedWindow::enterEvent(QEnterEvent* event)
{
    emit pointerInsideChanged(true);
    QDialog::enterEvent(event);
}

void AttachedWindow::leaveEvent(QEvent* event)
{
    emit pointerInsideChanged(false);
    QDialog::leaveEvent(event);
}

void AttachedWindow::changeEvent(QEvent* event)
{
    // ActivationChange comes for gaining activation as well as losing it, so the current state is
    // tested too. The visibility test keeps a window that is already hidden from asking again.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() && look_.hideOnResignKey)
        closeMattachedWindow();
    QDialog::changeEvent(event);
}

void AttachedWindow::showEvent(QShowEvent* event)
{
    // Before the window system sees the window: Wayland takes the parent
    // with the surface's role.
    QWidget* owner = owner_ ? owner_->window() : (isModal() ? QApplication::activeWindow() : nullptr);
    // Both native windows must exist before they can be linked, and a window must not become its
    // own transient parent.
    if (owner && owner != this && owner->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(owner->windowHandle());
    QDialog::showEvent(event);
}

void AttachedWindow::closeEvent(QCloseEvent* event)
{
    // Looks with hideOnResignKey ask from changeEvent() instead.
    if (!look_.hideOnResignKey)
        closeMattachedWindow();
    QDialog::closeEvent(event);
}

void AttachedWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape closes a modal dialog, as its close button would, and a pop-up
    // that would close anyway when it loses the focus; never the main window.
    if (isModal()) {
        // QDialog turns Escape into reject(), which ends a running exec().
        QDialog::keyPressEvent(event);
    } else if (event->key() == Qt::Key_Escape && look_.hideOnResignKey) {
        closeMattachedWindow();
        event->accept();
    } else {
        // Skips QDialog's handler on purpose: its reject() on Escape would hide a window that has
        // to stay.
        QWidget::keyPressEvent(event);
    }
}

void AttachedWindow::mousePressEvent(QMouseEvent* event)
{
    if (look_.movableByBackground && event->button() == Qt::LeftButton) {
        drag_.press(event->globalPosition().toPoint(), frameGeometry().topLeft());
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void AttachedWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pointer = event->globalPosition().toPoint();
    switch (drag_.follow(pointer, event->buttons())) {
    case BackgroundDrag::Step::None:
        QDialog::mouseMoveEvent(event);
        return;
    case BackgroundDrag::Step::Start:
        // Let the window manager move it where it can (Wayland insists);
        // the button is known to be down, so the move ends with its release.
        if (windowHandle() && windowHandle()->startSystemMove()) {
            // The release may go to the window manager and not arrive here, so the drag is ended
            // now.
            drag_.release();
            event->accept();
            return;
        }
        break;
    case BackgroundDrag::Step::Follow:
        break;
    }
    // Reached for each Follow step, and for a Start the system move did not take over.
    move(drag_.origin(pointer));
    event->accept();
}

void AttachedWindow::mouseReleaseEvent(QMouseEvent* event)
{
    drag_.release();
    QDialog::mouseReleaseEvent(event);
}

#include "statuspanel/StatusBarView.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "base/Dispatch.h"
#include "statuspanel/PanelWarmUp.h"
#include "ui/MStatusAttachedWindow.h"
#include "ui/WindowSystem.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>

namespace {

// The installed symbolic icon, which the tray host recolours to suit its
// panel; where no theme has it, our glyph tinted light for the usual dark
// panels.
QIcon trayIcon()
{
    const BundleImage glyph = Platform::current().bundle().imageNamed(QStringLiteral("titleLogo"));
    QIcon fallback;
    for (int size : {16, 22, 24, 32, 48, 64})
        fallback.addPixmap(glyph.tintedPixmap(QSize(size, size), QColor(0xF2, 0xF3, 0xF5)));
    return QIcon::fromTheme(QLatin1String(StatusBarView::kTrayIconName), fallback);
}

} // namespace

StatusBarView::StatusBarView(bool withTrayIcon, QObject* parent) : QObject(parent)
{
    if (withTrayIcon) {
        trayIcon_ = new QSystemTrayIcon(trayIcon(), this);
        trayIcon_->setToolTip(QStringLiteral("Zelvorn"));
        connect(trayIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                mouseDown();
        });
        trayIcon_->show();
    }
    pointerTimer_.setInterval(150);
    connect(&pointerTimer_, &QTimer::timeout, this, &StatusBarView::followPointer);
    PanelWarmUp::start();
}

StatusBarView::~StatusBarView()
{
    cleanWindow();
    delete attachedWindow_;
}

void StatusBarView::setContextMenu(QMenu* menu)
{
    if (trayIcon_)
        trayIcon_->setContextMenu(menu);
}

QPointF StatusBarView::anchorFor(const QRect& item)
{
    if (!item.isValid())
        return QPointF(-3, 0);
    return QPointF(item.x() + item.width() / 2.0 - 3, item.y() + item.height());
}

QPointF StatusBarView::anchorPoint() const
{
    const QRect geometry = trayIcon_ ? trayIcon_->geometry() : QRect();
    // Trays that speak StatusNotifierItem do not tell where the icon is;
    // the click happened under the pointer.
    if (!geometry.isValid())
        return QCursor::pos();
    return anchorFor(geometry);
}

void StatusBarView::mouseDown()
{
    if (!isHiddenWindow_) {
        cleanWindow();
        return;
    }
    opener_ = nullptr;
    build(anchorPoint());
}

void StatusBarView::openPanelBelow(QWidget* button)
{
    if (!isHiddenWindow_)
        cleanWindow();
    opener_ = button;
    build(button->mapToGlobal(QPointF(button->width() / 2.0, button->height())));
}

QRect StatusBarView::itemGeometry() const
{
    if (opener_ && opener_->isVisible())
        return QRect(opener_->mapToGlobal(QPoint(0, 0)), opener_->size());
    return trayIcon_ ? trayIcon_->geometry() : QRect();
}

void StatusBarView::build(const QPointF& anchor)
{
    isHiddenWindow_ = false;
    delete statusView_;
    delete attachedWindow_;
    // The view is made inside its window, so it is styled once.
    auto* window = new MStatusAttachedWindow(nullptr, anchor, nullptr, 1, 5.0);
    auto* view = new StatusView(window);
    connect(view, &StatusView::cleanWindowAsked, this, &StatusBarView::cleanWindow);
    connect(view, &StatusView::showMainWindowAsked, this, &StatusBarView::showMainWindow);
    statusView_ = view;
    window->host(view);
    connect(window, &AttachedWindow::pointerInsideChanged, this, &StatusBarView::mouseInWindow);
    connect(window, &AttachedWindow::hideAsked, this, &StatusBarView::isHiddenWindow);
    attachedWindow_ = window;
    if (opener_)
        window->belongTo(opener_);

    if (!WindowSystem::placesTopLevels()) {
        // Neither the tray icon's place nor the pointer's is known here: ask
        // for where panels of the top bar open, on the screen it was asked
        // from (the opening window's, or the one under the last pointer
        // position the program saw). The compositor has the last word.
        QScreen* screen = opener_ ? opener_->screen() : QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            window->move(WindowSystem::topRightCorner(screen->availableGeometry(), window->size(), 8));
    } else if (QScreen* screen = QGuiApplication::screenAt(anchor.toPoint())) {
        // Keep the panel on the screen when the tray sits at the bottom or edge.
        const QRect area = screen->availableGeometry();
        QRect frame = window->geometry();
        if (frame.bottom() > area.bottom())
            frame.moveBottom(int(anchor.y()) - 5);
        frame.moveLeft(qBound(area.left(), frame.left(), qMax(area.left(), area.right() - frame.width())));
        frame.moveTop(qMax(frame.top(), area.top()));
        window->move(frame.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
    pointerTimer_.start();
    // Where the icon's place is unknown the pointer cannot be followed over
    // it, so nothing else would ever start the check.
    if (!itemGeometry().isValid())
        scheduleHideCheck();
}

void StatusBarView::mouseEntered()
{
    isInSelf_ = true;
}

void StatusBarView::mouseExited()
{
    isInSelf_ = false;
    scheduleHideCheck();
}

void StatusBarView::mouseInWindow(bool inside)
{
    isInWindow_ = inside;
    scheduleHideCheck();
}

void StatusBarView::scheduleHideCheck()
{
    // Pending checks are not cancelled: each reads the flags when it fires.
    Dispatch::after(kHideDelay, [this] { isHiddenWindow(); }, this);
}

void StatusBarView::isHiddenWindow()
{
    // A question the panel asked takes the pointer and the focus; the panel
    // stays for its answer and for a note on what came of it.
    if (QApplication::activeModalWidget()) {
        scheduleHideCheck();
        return;
    }
    if (!isInSelf_ && !isInWindow_)
        cleanWindow();
}

void StatusBarView::cleanWindow()
{
    isHiddenWindow_ = true;
    pointerTimer_.stop();
    if (attachedWindow_)
        attachedWindow_->hide();
}

void StatusBarView::followPointer()
{
    const QRect geometry = itemGeometry();
    const bool inside = geometry.isValid() && geometry.contains(QCursor::pos());
    if (inside && !isInSelf_)
        mouseEntered();
    else if (!inside && isInSelf_)
        mouseExited();
}

void StatusBarView::showMainWindow()
{
    cleanWindow();
    emit showMainWindowAsked();
}

void StatusBarView::freeUpButtonAction()
{
    emit freeUpAsked();
}

void StatusBarView::speedUpButtonAction()
{
    emit speedUpAsked();
}

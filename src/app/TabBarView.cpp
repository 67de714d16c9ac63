#include "app/TabBarView.h"

#include "base/NotificationCenter.h"
#include "ui/HMTrafficButtonsContainer.h"
#include "ui/WindowNotifications.h"

TabBarView::TabBarView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    const auto make = [this](const QString& id, int x) {
        auto* button = new HMTrafficButtonsContainer(id, this);
        button->setGeometry(x, 2, 12, 12);
        button->setup();
        return button;
    };
    closeButton_ = make(QStringLiteral("close"), 0);
    minButton_ = make(QStringLiteral("minimize"), 18);
    zoomButton_ = make(QStringLiteral("zoom"), 36);
    closeButton_->setToolTip(tr("关闭"));
    minButton_->setToolTip(tr("最小化"));
    connect(closeButton_, &QAbstractButton::clicked, this, &TabBarView::clickCloseButton);
    connect(minButton_, &QAbstractButton::clicked, this, &TabBarView::clickMinimizeButton);
    connect(zoomButton_, &QAbstractButton::clicked, this, &TabBarView::clickZoomButton);
    minButton_->setEnabled(false);
    minButton_->setInactiveState();
    zoomButton_->setEnabled(false);
}

void TabBarView::setMiniButAction(bool enabled)
{
    minButton_->setEnabled(enabled);
    minButton_->setActiveState();
}

void TabBarView::clickCloseButton()
{
    if (delegate_)
        delegate_->closeWindowAction();
    window()->close();
}

void TabBarView::clickMinimizeButton()
{
    if (delegate_)
        delegate_->miniWindowAction();
    // The delegate usually hides the window; minimizing a hidden one would show it again.
    if (window()->isVisible())
        window()->showMinimized();
}

void TabBarView::clickZoomButton()
{
    QWidget* w = window();
    if (w->isMaximized())
        w->showNormal();
    else
        w->showMaximized();
}

void TabBarView::enterEvent(QEnterEvent* event)
{
    NotificationCenter::defaultCenter().post(WindowNotifications::kTrafficMouseEnter, this);
    QWidget::enterEvent(event);
}

void TabBarView::leaveEvent(QEvent* event)
{
    NotificationCenter::defaultCenter().post(WindowNotifications::kTrafficMouseExit, this);
    QWidget::leaveEvent(event);
}

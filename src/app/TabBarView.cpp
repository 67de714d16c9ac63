/*
 * Lays out three buttons in a row and turns their clicks into actions on the top-level window
 * holding the strip. Entering or leaving the strip emits a signal connected to all three buttons,
 * so their hover state changes together. Minimize and zoom start disabled; setMiniButAction can
 * enable minimize later.
 */
#include "app/TabBarView.h"

#include "ui/HMTrafficButtonsContainer.h"

TabBarView::TabBarView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    // Each button is 12 wide and they start 18 apart, leaving gaps of 6: 0 to 12, 18 to 30, 36 to
    // 48.
    const auto make = [this](const QString& id, int x) {
        auto* button = new HMTrafficButtonsContainer(id, this);
        button->setGeometry(x, 2, 12, 12);
        button->setup();
        connect(this, &TabBarView::pointerEntered, button, &HMTrafficButtonsContainer::hoverIn);
        connect(this, &TabBarView::pointerLeft, button, &HMTrafficButtonsContainer::hoverOut);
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
    window()->close();
}

void TabBarView::clickMinimizeButton()
{
    // Directly connected slots run before emit returns, so the visibility check below already sees
    // a window they have hidden.
    emit miniWindowAsked();
    // The application usually hides the window on that; minimizing a hidden one would show it again.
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
    emit pointerEntered();
    QWidget::enterEvent(event);
}

void TabBarView::leaveEvent(QEvent* event)
{
    emit pointerLeft();
    QWidget::leaveEvent(event);
}

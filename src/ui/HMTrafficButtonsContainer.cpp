/*
 * Draws one title-bar light from images picked by its state. setup() loads them and connects the
 * light to MainWindowWatch, whose signals switch it between active and inactive. State and hover
 * changes put their image in shown_, and drawnImage() decides at paint time whether being disabled
 * or pressed overrides it.
 */
#include "ui/HMTrafficButtonsContainer.h"

#include "platform/Platform.h"
#include "ui/MainWindowWatch.h"

#include <QPainter>

HMTrafficButtonsContainer::HMTrafficButtonsContainer(const QString& idStr, QWidget* parent) : QAbstractButton(parent), idStr_(idStr)
{
    setFocusPolicy(Qt::NoFocus);
}

void HMTrafficButtonsContainer::setup()
{
    Bundle& bundle = Platform::current().bundle();
    // For the id "close" this asks for "window-button-close-active"; the inactive image is shared
    // by all ids.
    activeImage_ = bundle.imageNamed(QStringLiteral("window-button-%1-active").arg(idStr_));
    hoverImage_ = bundle.imageNamed(QStringLiteral("window-button-%1-hover").arg(idStr_));
    pressImage_ = bundle.imageNamed(QStringLiteral("window-button-%1-press").arg(idStr_));
    inactiveImage_ = bundle.imageNamed(QStringLiteral("window-button-all-inactive"));
    // Must follow the loading, because show() copies the image into shown_.
    setActiveState();

    MainWindowWatch& watch = MainWindowWatch::shared();
    connect(&watch, &MainWindowWatch::didBecomeMain, this, &HMTrafficButtonsContainer::setActiveState);
    connect(&watch, &MainWindowWatch::didResignMain, this, &HMTrafficButtonsContainer::setInactiveState);
}

void HMTrafficButtonsContainer::setActiveState()
{
    activeState_ = true;
    show(hoverState_ ? hoverImage_ : activeImage_);
}

void HMTrafficButtonsContainer::setInactiveState()
{
    activeState_ = false;
    show(inactiveImage_);
}

void HMTrafficButtonsContainer::hoverIn()
{
    // While inactive, hovering changes neither the flag nor the image.
    if (!activeState_)
        return;
    hoverState_ = true;
    show(hoverImage_);
}

void HMTrafficButtonsContainer::hoverOut()
{
    if (!activeState_)
        return;
    hoverState_ = false;
    show(activeImage_);
}

// Swaps the image and leaves visibility alone; for this class the name hides QWidget::show().
void HMTrafficButtonsContainer::show(const BundleImage& image)
{
    shown_ = image;
    update();
}

void HMTrafficButtonsContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawnImage().paint(painter, QRectF(rect()));
}

const BundleImage& HMTrafficButtonsContainer::drawnImage() const
{
    // Disabled is tested first, so it wins over a press still held.
    if (!isEnabled())
        return inactiveImage_;
    return pressedState_ ? pressImage_ : shown_;
}

void HMTrafficButtonsContainer::mousePressEvent(QMouseEvent* event)
{
    pressedState_ = true;
    hoverState_ = false;
    QAbstractButton::mousePressEvent(event);
    update();
}

void HMTrafficButtonsContainer::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before the base handler, which emits clicked(), so slots already see the light
    // released.
    pressedState_ = false;
    hoverState_ = true;
    QAbstractButton::mouseReleaseEvent(event);
    update();
}

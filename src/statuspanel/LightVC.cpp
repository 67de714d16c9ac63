#include "statuspanel/LightVC.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "statuspanel/Brightness.h"
#include "statuspanel/CustomSlider.h"

#include <QToolButton>

LightVC::LightVC(QWidget* parent) : PopBaseView(parent)
{
    resize(32, 130);
    mySoundSlider_ = new CustomSlider(this);
    closeSoundButton_ = new QToolButton(this);
    closeSoundButton_->setGeometry(4, 100, 24, 24);
    closeSoundButton_->setIconSize(QSize(18, 18));
    closeSoundButton_->setAutoRaise(true);
    closeSoundButton_->setToolTip(QStringLiteral("最暗"));
    closeSoundButton_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    closeSoundButton_->setIcon(Platform::current().bundle().imageNamed(QStringLiteral("tab_brightness")).icon());
    connect(mySoundSlider_, &CustomSlider::moved, this, &LightVC::changeLight);
    connect(closeSoundButton_, &QToolButton::clicked, this, &LightVC::closeLightButtonAction);

    setPopBaseVDelegate(this);
    // Centred horizontally, keeping its height.
    mySoundSlider_->move((width() - mySoundSlider_->width()) / 2, 12);
}

void LightVC::changeLightValue()
{
    mySoundSlider_->setValue(get_brightness());
}

void LightVC::changeLight(double value)
{
    set_brightness(float(value));
}

void LightVC::closeLightButtonAction()
{
    mySoundSlider_->setValue(0);
    set_brightness(0);
}

void LightVC::mouseExitForPopView()
{
    if (lightVCDelegate_)
        lightVCDelegate_->mouseExitForPopVC();
}

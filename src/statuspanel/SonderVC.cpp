#include "statuspanel/SonderVC.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "statuspanel/CustomSlider.h"
#include "statuspanel/Volume.h"

#include <QToolButton>

SonderVC::SonderVC(QWidget* parent) : PopBaseView(parent)
{
    resize(32, 130);
    mySoundSlider_ = new CustomSlider(this);
    mySoundSlider_->cell().identifier = QStringLiteral("sound");
    mySoundSlider_->move((width() - mySoundSlider_->width()) / 2, 12);
    closeSoundButton_ = new QToolButton(this);
    closeSoundButton_->setGeometry(4, 100, 24, 24);
    closeSoundButton_->setIconSize(QSize(18, 18));
    closeSoundButton_->setAutoRaise(true);
    closeSoundButton_->setToolTip(QStringLiteral("静音"));
    closeSoundButton_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(mySoundSlider_, &CustomSlider::moved, this, &SonderVC::changeSound);
    connect(closeSoundButton_, &QToolButton::clicked, this, &SonderVC::closeSoundButtonAction);
}

void SonderVC::showSpeaker(const QString& image)
{
    speakerImage_ = image;
    // Drawn in the pop-up's text colour, so it reads on its background.
    const BundleImage glyph = Platform::current().bundle().imageNamed(image);
    closeSoundButton_->setIcon(QIcon(glyph.tintedPixmap(closeSoundButton_->iconSize(), palette().color(QPalette::WindowText), devicePixelRatioF())));
}

void SonderVC::changeSondValue()
{
    setPopBaseVDelegate(this);
    const VolumeSliderState state = SonderLogic::changeSondValue();
    mySoundSlider_->setValue(state.sliderValue);
    showSpeaker(state.imageName);
}

void SonderVC::changeSound(double value)
{
    const VolumeSliderState state = SonderLogic::changeSound(value);
    showSpeaker(state.imageName);
}

void SonderVC::closeSoundButtonAction()
{
    const VolumeSliderState state = SonderLogic::closeSoundButtonAction();
    mySoundSlider_->setValue(state.sliderValue);
    showSpeaker(state.imageName);
}

void SonderVC::mouseExitForPopView()
{
    if (sonderVCDelegate_)
        sonderVCDelegate_->mouseExitForPopVC();
}

/*
 * Wires a slider and a dimmest button to the display brightness, with reads and writes going
 * through the "displays" queue. changeLightValue reads the brightness and sets the controls when
 * it arrives; slider moves and the button go through write to the SliderWriter. movedSinceRead_
 * links the two paths, so that a read that comes back late does not override what the user has
 * just chosen.
 */
#include "statuspanel/LightVC.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "statuspanel/Brightness.h"
#include "base/Dispatch.h"
#include "statuspanel/CustomSlider.h"
#include "statuspanel/SliderWriter.h"
#include "ui/TransientNote.h"

#include <QToolButton>

LightVC::LightVC(QWidget* parent) : PopBaseView(parent)
{
    resize(32, 130);
    mySoundSlider_ = new CustomSlider(this);
    closeSoundButton_ = new QToolButton(this);
    closeSoundButton_->setGeometry(4, 100, 24, 24);
    closeSoundButton_->setIconSize(QSize(18, 18));
    closeSoundButton_->setAutoRaise(true);
    closeSoundButton_->setToolTip(tr("最暗"));
    closeSoundButton_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    closeSoundButton_->setIcon(Platform::current().bundle().imageNamed(QStringLiteral("tab_brightness")).icon());
    // The floor is left at its default KeepLit, so a 0 from the button dims the display without
    // asking for it to be off.
    writer_ = new SliderWriter(
        Dispatch::queue(QStringLiteral("displays")), [](double brightness) { return set_brightness(float(brightness)); }, this);
    writer_->setOnWritten([this](double, const Result& result) {
        if (!result)
            TransientNote::show(this, tr("无法调节亮度。"));
    });
    connect(mySoundSlider_, &CustomSlider::moved, this, &LightVC::changeLight);
    connect(closeSoundButton_, &QToolButton::clicked, this, &LightVC::closeLightButtonAction);

    connect(this, &PopBaseView::pointerLeftView, this, &LightVC::mouseExitForPopView);
    // Centred horizontally, keeping its height.
    mySoundSlider_->move((width() - mySoundSlider_->width()) / 2, 12);
}

QString LightVC::noDisplayToolTip()
{
    return tr("未找到可调节亮度的显示器。");
}

bool LightVC::isBusy() const
{
    return reading_ > 0 || writer_->isBusy();
}

void LightVC::changeLightValue()
{
    movedSinceRead_ = false;
    // A count and not a flag, because a second read can start before the first has returned.
    ++reading_;
    Dispatch::onResult(Dispatch::queue(QStringLiteral("displays")), this, [] { return get_brightness(); }, [this](float brightness) {
        --reading_;
        const bool found = brightness >= 0.0f;
        mySoundSlider_->setEnabled(found);
        closeSoundButton_->setEnabled(found);
        mySoundSlider_->setToolTip(found ? QString() : noDisplayToolTip());
        // With no display found, the -1 is clamped by the slider and shows as 0.
        if (!movedSinceRead_)
            mySoundSlider_->setValue(brightness);
    });
}

void LightVC::changeLight(double value)
{
    write(value);
}

void LightVC::closeLightButtonAction()
{
    // setValue does not emit moved, so the write has to be made here.
    mySoundSlider_->setValue(0);
    write(0);
}

void LightVC::write(double brightness)
{
    movedSinceRead_ = true;
    writer_->submit(brightness);
}

void LightVC::mouseExitForPopView()
{
    emit popUpLeft();
}

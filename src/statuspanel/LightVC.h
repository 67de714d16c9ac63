#pragma once

#include "statuspanel/PopBaseView.h"
#include "statuspanel/SonderVC.h"

class CustomSlider;
class QToolButton;

// The brightness pop-up: a vertical slider over the display brightness and
// a button that turns it all the way down.
class LightVC : public PopBaseView, public PopBaseViewDelegate {
    Q_OBJECT
public:
    explicit LightVC(QWidget* parent = nullptr);

    void setLightVCDelegate(LightVCDelegate* delegate) { lightVCDelegate_ = delegate; }

    void changeLightValue();
    void changeLight(double value);
    void closeLightButtonAction();
    void mouseExitForPopView() override;

    CustomSlider* mySoundSlider() const { return mySoundSlider_; }
    QToolButton* closeSoundButton() const { return closeSoundButton_; }

private:
    CustomSlider* mySoundSlider_;
    QToolButton* closeSoundButton_;
    LightVCDelegate* lightVCDelegate_ = nullptr;
};

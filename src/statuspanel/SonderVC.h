#pragma once

#include "statuspanel/PopBaseView.h"

#include <QPointer>

class CustomSlider;
class QToolButton;

// Told when the pointer leaves a volume or brightness pop-up.
class SonderVCDelegate {
public:
    virtual ~SonderVCDelegate() = default;
    virtual void mouseExitForPopVC() {}
};
using LightVCDelegate = SonderVCDelegate;

// The volume pop-up: a vertical slider over the device volume and a speaker
// button that makes it silent (the quietest volume, not mute).
class SonderVC : public PopBaseView, public PopBaseViewDelegate {
    Q_OBJECT
public:
    explicit SonderVC(QWidget* parent = nullptr);

    void setSonderVCDelegate(SonderVCDelegate* delegate) { sonderVCDelegate_ = delegate; }

    // Reads the device volume into the slider and the speaker image.
    void changeSondValue();
    void changeSound(double value);
    void closeSoundButtonAction();
    void mouseExitForPopView() override;

    CustomSlider* mySoundSlider() const { return mySoundSlider_; }
    QToolButton* closeSoundButton() const { return closeSoundButton_; }
    QString speakerImageName() const { return speakerImage_; }

private:
    void showSpeaker(const QString& image);

    CustomSlider* mySoundSlider_;
    QToolButton* closeSoundButton_;
    SonderVCDelegate* sonderVCDelegate_ = nullptr;
    QString speakerImage_;
};

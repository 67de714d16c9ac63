#pragma once

#include "statuspanel/PopBaseView.h"
#include "statuspanel/SonderVC.h"

class CustomSlider;
class QToolButton;
class SliderWriter;

// The brightness pop-up: a vertical slider over the display brightness and
// a button that turns it all the way down (never off). The displays are
// read and written on the "displays" queue.
class LightVC : public PopBaseView {
    Q_OBJECT
public:
    explicit LightVC(QWidget* parent = nullptr);

    // The slider takes the brightness when it arrives, unless it was moved
    // meanwhile; with no display that answers it is disabled with a tool tip.
    void changeLightValue();
    void changeLight(double value);
    void closeLightButtonAction();
    void mouseExitForPopView();

    CustomSlider* mySoundSlider() const { return mySoundSlider_; }
    QToolButton* closeSoundButton() const { return closeSoundButton_; }
    bool isBusy() const;

    static QString noDisplayToolTip();

signals:
    void popUpLeft();

private:
    void write(double brightness);

    CustomSlider* mySoundSlider_;
    QToolButton* closeSoundButton_;
    SliderWriter* writer_;
    int reading_ = 0;
    bool movedSinceRead_ = false;
};

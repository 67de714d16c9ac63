#pragma once

#include "statuspanel/PopBaseView.h"

#include <QPointer>
#include <QTimer>

#include <memory>

class CustomSlider;
class QToolButton;
class SliderWriter;

// The volume pop-up: a vertical slider over the device volume and a speaker
// button that makes it silent (the quietest volume, not mute). The device is
// read and written on the "audio" queue; the slider follows the hand at once,
// and, while it is shown, changes made elsewhere (the sound server's events).
class SonderVC : public PopBaseView {
    Q_OBJECT
public:
    explicit SonderVC(QWidget* parent = nullptr);

    // Reads the device volume into the slider and the speaker image when it
    // arrives, unless the slider was moved meanwhile. Without a device the
    // slider is disabled with a tool tip.
    void changeSondValue();
    void changeSound(double value);
    void closeSoundButtonAction();
    void mouseExitForPopView();

    CustomSlider* mySoundSlider() const { return mySoundSlider_; }
    QToolButton* closeSoundButton() const { return closeSoundButton_; }
    QString speakerImageName() const { return speakerImage_; }
    // A read or write is still on its way.
    bool isBusy() const;

    static QString noDeviceToolTip();

signals:
    // The pointer left the pop-up once its volume had been read.
    void popUpLeft();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void readDevice();
    // The sound server said the volume changed: read it again once the
    // hand's own writes are through.
    void followOutsideChange();
    void showSpeaker(const QString& image);
    void write(double volume);

    CustomSlider* mySoundSlider_;
    SliderWriter* writer_;
    int reading_ = 0;
    bool movedSinceRead_ = false;
    std::unique_ptr<QObject> outsideChanges_;
    // Several events come for one change.
    QTimer settle_;
    QToolButton* closeSoundButton_;
    QString speakerImage_;
};

#pragma once

#include <QString>
#include <QtGlobal>

// The output volume of the default device, 0..1, and the volume pop-up's
// rules. Failures are logged and give the neutral value.

// The default output device, 0 when there is none.
quint32 defaultOutputDeviceID();
// 0 when there is no device or no volume; a value outside 0..1 reads as 0.
double getMasterVolume();
// Below 0.001 mutes the device; otherwise sets the volume and unmutes.
// Outside 0..1 does nothing.
void setMasterVolume(double volume);
// setMasterVolume that tells whether every step the device took succeeded
// (false also for a volume outside 0..1).
bool setMasterVolumeReporting(double volume);

// What the volume pop-up (SonderVC) shows: the slider's value and the
// speaker image.
struct VolumeSliderState {
    double sliderValue = 0.0;
    QString imageName;
};

namespace SonderLogic {

// The pop-up opens: the device volume, shown as 0 below 1 %.
VolumeSliderState changeSondValue();
// The slider moved to value: 0 sets the quietest volume (0.001), not mute.
VolumeSliderState changeSound(double value);
// The speaker button: the quietest volume, not mute.
VolumeSliderState closeSoundButtonAction();

} // namespace SonderLogic

// The main window's speaker image for a volume: "ic_volume_no" below 1 %.
QString volumeImageName(double volume);
// The status panel's volume button: "tab_volume_disable" below 1 %.
QString statusVolumeImageName(double volume);

#pragma once

#include "base/Result.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

// The output volume of the default device, 0..1, and the volume pop-up's
// rules. Failures are logged and give the neutral value.

// The default output device, 0 when there is none.
quint32 defaultOutputDeviceID();
// 0 when there is no device or no volume; below 0 reads as 0, and a boosted
// device (the sound server allows more than 100 %) reads as full, 1.
double getMasterVolume();
// The device's volume as it is, boosts above 1 included; a failure when
// there is no device or it cannot be read.
ResultOf<double> readMasterVolume();
ResultOf<bool> readMasterMute();
// Below 0.001 mutes the device; otherwise sets the volume and unmutes.
// Outside 0..1 does nothing and fails.
Result setMasterVolume(double volume);
// Only the mute switch; the volume stays.
Result setMasterMute(bool mute);
// Calls changed on the main thread whenever the output volume or mute may
// have changed, here or elsewhere, while the returned object lives; null
// where changes cannot be followed. Call on the main thread.
std::unique_ptr<QObject> watchOutputChanges(std::function<void()> changed);

// What the volume pop-up (SonderVC) shows: the slider's value and the
// speaker image.
struct VolumeSliderState {
    double sliderValue = 0.0;
    QString imageName;
};

// A move of the volume pop-up: what it shows at once and the volume it writes.
struct VolumeMove {
    VolumeSliderState state;
    double volume = 0.0;
};

namespace SonderLogic {

// The pop-up opens on a device volume: shown as 0 below 1 %.
VolumeSliderState changeSondValue(double deviceVolume);
// The slider moved to value: 0 writes the quietest volume (0.001), not mute.
VolumeMove changeSound(double value);
// The speaker button: the quietest volume, not mute.
VolumeMove closeSoundButtonAction();

} // namespace SonderLogic

// The main window's speaker image for a volume: "ic_volume_no" below 1 %.
QString volumeImageName(double volume);
// The status panel's volume button: "tab_volume_disable" below 1 %.
QString statusVolumeImageName(double volume);

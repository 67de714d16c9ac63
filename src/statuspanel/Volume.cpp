/*
 * Reads and writes the volume and mute of the default output device, and turns volumes into slider
 * values and image names. Each read or write looks the device up anew, so a change of default
 * device takes effect with the next call. Device 0 stands for none and becomes a failure before
 * the audio service is asked about volume or mute. The SonderLogic functions only compute what to
 * show and what to write; the writing is left to their caller.
 */
#include "statuspanel/Volume.h"

#include "platform/Audio.h"
#include "platform/Platform.h"
#include "base/Logging.h"

#include <algorithm>

namespace {

constexpr double kQuietest = 0.001;

Result deviceFailure(const char* format, quint32 device)
{
    return Result::failure(QString::asprintf(format, device));
}

Result noDevice()
{
    return Result::failure(QStringLiteral("Cannot find default output device!"));
}

void logFailure(const Result& failure)
{
    qCWarning(lcStatusPanel).noquote() << failure.message();
}

const QString kVolumeNo = QStringLiteral("ic_volume_no");
const QString kVolume = QStringLiteral("ic_volume");

} // namespace

quint32 defaultOutputDeviceID()
{
    return Platform::current().audio().defaultOutputDevice().valueOr(0);
}

ResultOf<double> readMasterVolume()
{
    const quint32 device = defaultOutputDeviceID();
    if (device == 0) {
        logFailure(noDevice());
        return noDevice();
    }
    const ResultOf<float> volume = Platform::current().audio().volume(device);
    if (!volume) {
        const Result failure = deviceFailure("No volume returned for device 0x%0x", device);
        logFailure(failure);
        return failure;
    }
    return double(volume.value());
}

double getMasterVolume()
{
    const double volume = readMasterVolume().valueOr(0.0);
    // A boosted 1.3 becomes 1.0. A failed read has already become 0.0, so a caller that must tell
    // failure from silence needs readMasterVolume.
    return std::clamp(volume, 0.0, 1.0);
}

ResultOf<bool> readMasterMute()
{
    const quint32 device = defaultOutputDeviceID();
    if (device == 0)
        return noDevice();
    return Platform::current().audio().muted(device);
}

Result setMasterVolume(double volume)
{
    // Also refuses a value that is not a number.
    if (!(volume >= 0.0 && volume <= 1.0))
        return Result::failure(QStringLiteral("A volume must be from 0 to 1"));
    const quint32 device = defaultOutputDeviceID();
    if (device == 0) {
        logFailure(noDevice());
        return noDevice();
    }
    Audio& audio = Platform::current().audio();
    const bool mute = volume < kQuietest;
    // Only the control needed first must be settable: the mute switch for a mute, the volume
    // otherwise. A device without a mute switch thus refuses 0 but can accept 0.5.
    if ((mute ? audio.muteSupport(device) : audio.volumeSupport(device)) != Audio::Support::Settable) {
        const Result failure = deviceFailure("Device 0x%0x does not support volume control", device);
        logFailure(failure);
        return failure;
    }
    const Result unable = deviceFailure("Unable to set volume for device 0x%0x", device);
    if (mute) {
        // Muting leaves the device's volume as it was, since setVolume is not called on this path.
        if (audio.setMute(device, true))
            return {};
        logFailure(unable);
        return unable;
    }
    // A failure no longer ends the call from here on: unmuting is tried even when the volume could
    // not be set, and either failure is returned. A device without a settable mute switch is
    // logged but does not count as a failure.
    Result outcome;
    if (!audio.setVolume(device, float(volume))) {
        logFailure(unable);
        outcome = unable;
    }
    if (audio.muteSupport(device) == Audio::Support::Settable) {
        if (!audio.setMute(device, false)) {
            logFailure(unable);
            outcome = unable;
        }
    } else {
        logFailure(deviceFailure("Device 0x%0x does not support muting", device));
    }
    return outcome;
}

Result setMasterMute(bool mute)
{
    const quint32 device = defaultOutputDeviceID();
    if (device == 0) {
        logFailure(noDevice());
        return noDevice();
    }
    return Platform::current().audio().setMute(device, mute);
}

namespace SonderLogic {

VolumeSliderState changeSondValue(double deviceVolume)
{
    // Compared in percent: 0.005 is 0.5 and shows as 0, 0.02 is shown as it is, and 1.3 is cut to
    // 1.
    const double shown = deviceVolume * 100.0 < 1.0 ? 0.0 : std::min(deviceVolume, 1.0);
    return {shown, shown == 0.0 || shown == kQuietest ? kVolumeNo : kVolume};
}

VolumeMove changeSound(double value)
{
    // At 0 the slider stays at 0 while 0.001 is written, which setMasterVolume takes as a volume,
    // not as a mute. The exact comparison below works because the constant itself is assigned
    // here; a value of 0.002 gets the ordinary image.
    const double volume = value == 0.0 ? kQuietest : value;
    return {{value, volume == kQuietest ? kVolumeNo : kVolume}, volume};
}

VolumeMove closeSoundButtonAction()
{
    // Unlike a slider dragged to 0, this also puts the slider itself at 0.001.
    return {{kQuietest, kVolumeNo}, kQuietest};
}

} // namespace SonderLogic

QString volumeImageName(double volume)
{
    return volume * 100.0 < 1.0 ? kVolumeNo : kVolume;
}

QString statusVolumeImageName(double volume)
{
    return volume * 100.0 < 1.0 ? QStringLiteral("tab_volume_disable") : QStringLiteral("tab_volume");
}

std::unique_ptr<QObject> watchOutputChanges(std::function<void()> changed)
{
    return Platform::current().audio().watchChanges(std::move(changed));
}

#include "statuspanel/Volume.h"

#include "platform/Audio.h"
#include "platform/Platform.h"
#include "shell/Logging.h"

namespace {

constexpr double kQuietest = 0.001;

void logDevice(const char* format, quint32 device)
{
    qCWarning(lcStatusPanel).noquote() << QString::asprintf(format, device);
}

const QString kVolumeNo = QStringLiteral("ic_volume_no");
const QString kVolume = QStringLiteral("ic_volume");

} // namespace

quint32 defaultOutputDeviceID()
{
    return Platform::current().audio().defaultOutputDevice().value_or(0);
}

double getMasterVolume()
{
    const quint32 device = defaultOutputDeviceID();
    if (device == 0) {
        qCWarning(lcStatusPanel).noquote() << "Cannot find default output device!";
        return 0.0;
    }
    const std::optional<float> volume = Platform::current().audio().volume(device);
    if (!volume) {
        logDevice("No volume returned for device 0x%0x", device);
        return 0.0;
    }
    if (*volume > 1.0f || *volume < 0.0f)
        return 0.0;
    return *volume;
}

bool setMasterVolumeReporting(double volume)
{
    // Also refuses a value that is not a number.
    if (!(volume >= 0.0 && volume <= 1.0))
        return false;
    const quint32 device = defaultOutputDeviceID();
    if (device == 0) {
        qCWarning(lcStatusPanel).noquote() << "Cannot find default output device!";
        return false;
    }
    Audio& audio = Platform::current().audio();
    const bool mute = volume < kQuietest;
    if ((mute ? audio.muteSupport(device) : audio.volumeSupport(device)) != Audio::Support::Settable) {
        logDevice("Device 0x%0x does not support volume control", device);
        return false;
    }
    if (mute) {
        if (audio.setMute(device, true))
            return true;
        logDevice("Unable to set volume for device 0x%0x", device);
        return false;
    }
    bool ok = audio.setVolume(device, float(volume));
    if (!ok)
        logDevice("Unable to set volume for device 0x%0x", device);
    if (audio.muteSupport(device) == Audio::Support::Settable) {
        if (!audio.setMute(device, false)) {
            logDevice("Unable to set volume for device 0x%0x", device);
            ok = false;
        }
    } else {
        logDevice("Device 0x%0x does not support muting", device);
    }
    return ok;
}

void setMasterVolume(double volume)
{
    setMasterVolumeReporting(volume);
}

namespace SonderLogic {

VolumeSliderState changeSondValue()
{
    const double volume = getMasterVolume();
    const double shown = volume * 100.0 < 1.0 ? 0.0 : volume;
    return {shown, shown == 0.0 || shown == kQuietest ? kVolumeNo : kVolume};
}

VolumeSliderState changeSound(double value)
{
    const double volume = value == 0.0 ? kQuietest : value;
    setMasterVolume(volume);
    return {value, volume == kQuietest ? kVolumeNo : kVolume};
}

VolumeSliderState closeSoundButtonAction()
{
    setMasterVolume(kQuietest);
    return {kQuietest, kVolumeNo};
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

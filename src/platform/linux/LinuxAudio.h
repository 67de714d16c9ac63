#pragma once

#include "platform/Audio.h"

#include <QByteArray>
#include <QStringList>

#include <optional>


// PulseAudio (or PipeWire's pulse server) through pactl, run with LC_ALL=C.
// A device is a sink, identified by its index plus one so that the first
// sink, index 0, is not mistaken for "no device". Volumes are the sink's
// loudest channel on PulseAudio's scale (65536 = 100 %).
class LinuxAudio : public Audio {
public:
    ResultOf<quint32> defaultOutputDevice() override;
    ResultOf<float> volume(quint32 device) override;
    ResultOf<bool> muted(quint32 device) override;
    // Every sink has a software volume and a mute switch.
    Support volumeSupport(quint32 device) override;
    Result setVolume(quint32 device, float volume) override;
    Support muteSupport(quint32 device) override;
    Result setMute(quint32 device, bool mute) override;
    // The sound server's own change events, through `pactl subscribe`.
    std::unique_ptr<QObject> watchChanges(std::function<void()> changed) override;

    static std::optional<float> parseVolume(const QByteArray& output);

private:
    // The command's output; a failure is logged with what pactl said.
    static ResultOf<QByteArray> pactl(const QStringList& arguments);
};

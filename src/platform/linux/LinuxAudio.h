#pragma once

#include "platform/Audio.h"

#include <QByteArray>
#include <QStringList>

struct CommandResult;

// PulseAudio (or PipeWire's pulse server) through pactl, run with LC_ALL=C.
// A device is a sink, identified by its index plus one so that the first
// sink, index 0, is not mistaken for "no device". Volumes are the sink's
// loudest channel on PulseAudio's scale (65536 = 100 %).
class LinuxAudio : public Audio {
public:
    std::optional<quint32> defaultOutputDevice() override;
    std::optional<float> volume(quint32 device) override;
    // Every sink has a software volume and a mute switch.
    Support volumeSupport(quint32 device) override;
    bool setVolume(quint32 device, float volume) override;
    Support muteSupport(quint32 device) override;
    bool setMute(quint32 device, bool mute) override;

    static std::optional<float> parseVolume(const QByteArray& output);

private:
    static CommandResult pactl(const QStringList& arguments);
};

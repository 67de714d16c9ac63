#pragma once

#include "platform/Audio.h"

// CoreAudio is not reachable from this build: there is no default output
// device, so the volume functions take their no-device paths.
class MacAudio : public Audio {
public:
    std::optional<quint32> defaultOutputDevice() override { return std::nullopt; }
    std::optional<float> volume(quint32) override { return std::nullopt; }
    Support volumeSupport(quint32) override { return Support::Missing; }
    bool setVolume(quint32, float) override { return false; }
    Support muteSupport(quint32) override { return Support::Missing; }
    bool setMute(quint32, bool) override { return false; }
};

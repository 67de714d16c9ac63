#pragma once

#include <QtGlobal>

#include <optional>

// The output side of the audio hardware service: the default output device
// and its volume (0..1) and mute properties. Device identifiers are non-zero.
class Audio {
public:
    // What a device says about one of its properties.
    enum class Support {
        Missing,   // the device lacks the property
        Unknown,   // it cannot say whether the property is settable
        ReadOnly,
        Settable,
    };

    virtual ~Audio() = default;

    // Absent when the system has no default output device or it cannot be read.
    virtual std::optional<quint32> defaultOutputDevice() = 0;
    // Absent when the device lacks a volume or the read fails.
    virtual std::optional<float> volume(quint32 device) = 0;
    virtual Support volumeSupport(quint32 device) = 0;
    virtual bool setVolume(quint32 device, float volume) = 0;
    virtual Support muteSupport(quint32 device) = 0;
    virtual bool setMute(quint32 device, bool mute) = 0;
};

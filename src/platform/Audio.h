#pragma once

#include "base/Result.h"

#include <QtGlobal>

#include <functional>
#include <memory>

class QObject;

// The output side of the audio hardware service: the default output device
// and its volume (0..1, more where the server boosts) and mute properties.
// Device identifiers are non-zero.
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

    // A failure when the system has no default output device or it cannot be read.
    virtual ResultOf<quint32> defaultOutputDevice() = 0;
    // A failure when the device lacks a volume or the read fails.
    virtual ResultOf<float> volume(quint32 device) = 0;
    virtual ResultOf<bool> muted(quint32 device) = 0;
    virtual Support volumeSupport(quint32 device) = 0;
    virtual Result setVolume(quint32 device, float volume) = 0;
    virtual Support muteSupport(quint32 device) = 0;
    virtual Result setMute(quint32 device, bool mute) = 0;

    // Calls changed on the calling (main) thread whenever the output volume
    // or mute may have changed, here or elsewhere, for as long as the
    // returned object lives. Null where changes cannot be followed.
    virtual std::unique_ptr<QObject> watchChanges(std::function<void()> changed) = 0;
};

#pragma once

#include "platform/Audio.h"

// CoreAudio is not reachable from this build: there is no default output
// device, so the volume functions take their no-device paths.
class MacAudio : public Audio {
public:
    ResultOf<quint32> defaultOutputDevice() override { return missing(); }
    ResultOf<float> volume(quint32) override { return missing(); }
    ResultOf<bool> muted(quint32) override { return missing(); }
    Support volumeSupport(quint32) override { return Support::Missing; }
    Result setVolume(quint32, float) override { return missing(); }
    Support muteSupport(quint32) override { return Support::Missing; }
    Result setMute(quint32, bool) override { return missing(); }
    std::unique_ptr<QObject> watchChanges(std::function<void()>) override { return nullptr; }

private:
    static Result missing() { return Result::failure(QStringLiteral("CoreAudio is not available in this build")); }
};

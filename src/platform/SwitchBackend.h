#pragma once

#include "base/Result.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QObject;

// Every switch of the two switch panels, in the order of their buttons.
enum class SwitchKind {
    DesktopIcons,
    DarkMode,
    HiddenFiles,
    ScreenSaver,
    KeepAwake,
    DoNotDisturb,
    NightShift,
    DockAutohide,
    AirPods,
    Bluetooth,
};

// The system settings behind the switches. A probe fails when the running
// desktop does not use the mechanism or the setting cannot be read; setters
// take the wanted state, leave deciding it to the caller, and say whether
// the system took it. All of them block while their tools run: call them
// from a worker. Bluetooth and AirPods live in the Bluetooth family.
class SwitchBackend {
public:
    virtual ~SwitchBackend() = default;

    // Whether the running desktop offers the mechanism behind the switch
    // (false for Bluetooth and AirPods, which the Bluetooth family answers).
    virtual bool isAvailable(SwitchKind kind) = 0;

    virtual ResultOf<bool> desktopIconsHidden() = 0;
    virtual Result setDesktopIconsHidden(bool hidden) = 0;

    virtual ResultOf<bool> showsAllFiles() = 0;
    virtual Result setShowsAllFiles(bool show) = 0;

    virtual ResultOf<bool> darkAppearance() = 0;

    virtual Result startScreenSaver() = 0;

    virtual ResultOf<bool> doNotDisturb() = 0;
    // The notification preferences the toggle decides from, with the key
    // "doNotDisturb"; empty when there are none.
    virtual QVariantMap doNotDisturbPreferences() = 0;
    virtual Result turnDoNotDisturbOn() = 0;
    virtual Result turnDoNotDisturbOff() = 0;

    // Whether night shift is on, as far as this platform can tell.
    virtual ResultOf<bool> nightShift() = 0;

    virtual ResultOf<bool> dockHidden() = 0;
    virtual Result setDockHidden(bool hide) = 0;

    // Calls changed on the calling (main) thread whenever a setting behind
    // a switch may have been changed elsewhere, for as long as the returned
    // object lives. Null where changes cannot be followed.
    virtual std::unique_ptr<QObject> watchChanges(std::function<void()> changed) = 0;
    // On a worker, ahead of the first watchChanges: the once-a-process part
    // of following the settings, which need not wait for the main thread.
    virtual void prepareWatch() {}
};

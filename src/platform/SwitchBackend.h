#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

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

// The system settings behind the switches. Probes answer std::nullopt when
// the mechanism is missing on the running desktop; setters take the wanted
// state and leave deciding it to the caller. Bluetooth and AirPods live in
// the Bluetooth family.
class SwitchBackend {
public:
    virtual ~SwitchBackend() = default;

    // Whether the mechanism behind the switch exists here (false for
    // Bluetooth and AirPods, which the Bluetooth family answers).
    virtual bool isAvailable(SwitchKind kind) = 0;

    virtual std::optional<bool> desktopIconsHidden() = 0;
    virtual void setDesktopIconsHidden(bool hidden) = 0;

    virtual std::optional<bool> showsAllFiles() = 0;
    virtual void setShowsAllFiles(bool show) = 0;

    virtual std::optional<bool> darkAppearance() = 0;

    virtual void startScreenSaver() = 0;

    virtual std::optional<bool> doNotDisturb() = 0;
    // The notification preferences the toggle decides from, with the key
    // "doNotDisturb"; empty when there are none.
    virtual QVariantMap doNotDisturbPreferences() = 0;
    virtual void turnDoNotDisturbOn() = 0;
    virtual void turnDoNotDisturbOff() = 0;

    virtual std::optional<bool> dockHidden() = 0;
    virtual void setDockHidden(bool hide) = 0;
};

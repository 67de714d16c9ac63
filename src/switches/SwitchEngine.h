#pragma once

#include "platform/SwitchBackend.h"

#include <QList>

struct SwitchState {
    // Whether the mechanism exists here; an unavailable switch is shown
    // disabled and never probed or toggled.
    bool available = false;
    bool on = false;
};

// Probes and toggles of the system switches, shared by both panels and the
// command line. Both block while their commands run; probes only read, so
// they may run on any thread. Toggles decide from the system again, never
// from what a panel shows, except setDockHide, which takes the wanted state.
class SwitchEngine {
public:
    static bool isAvailable(SwitchKind kind);
    // One probe of the switch. The screen saver is never on; keep-awake is
    // per panel (KeepAwake::isOn), so it reads as off here; AirPods read as
    // on while any paired AirPods are connected.
    static SwitchState read(SwitchKind kind);
    // The probes of several switches at once, answered in the given order.
    // They only read, so they run side by side: a grid is ready after its
    // slowest probe rather than after all of them in turn.
    static QList<SwitchState> readAll(const QList<SwitchKind>& kinds);
    // Flips a switch with a state the way its panel button does (the Dock
    // from its probed state), starts the screen saver, or switches Bluetooth
    // power. Keep-awake and AirPods have their own classes.
    static void toggle(SwitchKind kind);

    // Hide desktop icons: on = icons hidden.
    static bool getShowDesktopIcon();
    static void hiddenDesktopIcon();

    static bool getDarkMode();
    static void updateDarkMode();

    static bool getShowAllFiles();
    static void hiddenHiddenFiles();

    static void openScreen();

    static bool getDoNotDisturb();
    static void setDoNotDisturb();

    // What this program last asked of night shift ("openNight").
    static bool getIsOpenNight();
    static void setNightLight();

    static bool getDockHide();
    // true hides the Dock.
    static void setDockHide(bool hide);
};

#pragma once

#include "platform/SwitchBackend.h"
#include "base/Result.h"

#include <QList>
#include <QString>

struct SwitchState {
    // Whether the mechanism exists here; an unavailable switch is shown
    // disabled and never toggled.
    bool available = false;
    bool on = false;
    // Why an unavailable switch cannot be used, where more can be said
    // than "not on this desktop" (Bluetooth); else empty.
    QString reason;
};

// Probes and toggles of the system switches, shared by both panels and the
// command line. All of them block while their tools run: panels call them
// on Dispatch::queue("switches"). Toggles decide from the system again,
// never from what a panel shows, except setDockHide, which takes the
// wanted state; each says whether the system took the change.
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
    static Result toggle(SwitchKind kind);

    // A change and the state the system reports after it.
    struct Change {
        Result outcome;
        SwitchState after;
    };
    // Asks for `wanted`: the Dock is set to it, any other switch is toggled
    // (its toggle decides from the system, which the caller has read as the
    // opposite). The outcome is judged as by judged().
    static Change change(SwitchKind kind, bool wanted);
    // A change the system took but that left a switch with a state other
    // than wanted is refused too, and says so; a refusal keeps its reason.
    static Result judged(SwitchKind kind, bool wanted, const Result& outcome, const SwitchState& after);

    // Hide desktop icons: on = icons hidden.
    static bool getShowDesktopIcon();
    static Result hiddenDesktopIcon();

    static bool getDarkMode();
    static Result updateDarkMode();

    static bool getShowAllFiles();
    static Result hiddenHiddenFiles();

    static Result openScreen();

    static bool getDoNotDisturb();
    static Result setDoNotDisturb();

    // Night shift as the platform reports it (on the Mac, what this program
    // last asked of it: "openNight").
    static bool getIsOpenNight();
    // Decides from that state, records the new one in "openNight" and runs
    // the bundle tool "nshift"; a tool that fails leaves the record as it
    // was.
    static Result setNightLight();

    static bool getDockHide();
    // true hides the Dock.
    static Result setDockHide(bool hide);
};

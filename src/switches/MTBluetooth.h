#pragma once

#include "base/Result.h"

#include <QString>

// Bluetooth power of the first controller. Decisions always follow the real
// power state; a change blocks for one second so the controller settles
// before anything looks at it again. Every call asks the Bluetooth service:
// call from a worker.
class MTBluetooth {
public:
    static bool isAvaliable();
    static bool isPower();
    static Result openBluetooth();
    static Result closeBluetooth();
    // Switches the power over from its real state (blocks like the above).
    static Result togglePower();
    // Why Bluetooth cannot be used, for the tool tip of the disabled
    // Bluetooth and AirPods buttons; null when it can.
    static QString unavailableReason();

private:
    static Result BTSetPowerState(int state);
};

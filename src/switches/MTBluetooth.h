#pragma once

#include <QString>

// Bluetooth power of the first controller. Decisions always follow the real
// power state; a change blocks for one second so the controller settles
// before anything looks at it again.
class MTBluetooth {
public:
    static bool isAvaliable();
    static bool isPower();
    static void openBluetooth();
    static void closeBluetooth();
    // Switches the power over from its real state (blocks like the above).
    static void togglePower();
    // Why Bluetooth cannot be used, for the tool tip of the disabled
    // Bluetooth and AirPods buttons; null when it can.
    static QString unavailableReason();

private:
    static int BTSetPowerState(int state);
};

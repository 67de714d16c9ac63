#pragma once

#include "switches/SwitchCatalog.h"

// The keep-awake switch of each panel: a process-wide flag per panel that
// outlives the panel's grid, with the display-sleep prevention it holds.
// The panels never share a hold, so the display stays awake while either
// panel's switch is on. Main thread only.
class KeepAwake {
public:
    static bool isOn(SwitchPanel panel);
    // Sets the panel's flag and takes or releases its hold. A hold that the
    // system refuses leaves the flag on with nothing held.
    static void enablePowerSave(SwitchPanel panel, bool flag);
};

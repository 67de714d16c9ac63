#pragma once

#include "base/Result.h"
#include "switches/SwitchCatalog.h"

// The keep-awake switch of each panel: a process-wide flag per panel that
// outlives the panel's grid, with the display-sleep prevention it holds.
// The panels never share a hold, so the display stays awake while either
// panel's switch is on.
class KeepAwake {
public:
    static bool isOn(SwitchPanel panel);
    // Sets the panel's flag and takes or releases its hold. Blocks on the
    // session's screen saver service: panels call it on their worker. A hold
    // that the system refuses turns the flag off again and says so.
    static Result enablePowerSave(SwitchPanel panel, bool flag);
};

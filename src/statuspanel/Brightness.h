#pragma once

#include "platform/Displays.h"
#include "base/Result.h"

// The display brightness, 0..1, for the brightness pop-up (LightVC).

// The first display in the platform's order that answers; -1 when none does.
float get_brightness();
// Sets every display that answers a brightness read and tells how many took
// it; a failure when none did. The slider never turns a backlight off; only
// an explicit request may (Displays::Floor::AllowOff).
ResultOf<int> set_brightness(float brightness, Displays::Floor floor = Displays::Floor::KeepLit);

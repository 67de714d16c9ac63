#pragma once

// The display brightness, 0..1, for the brightness pop-up (LightVC).

// The first display in the platform's order that answers; -1 when none does.
float get_brightness();
// Sets every display that answers a brightness read.
void set_brightness(float brightness);
// set_brightness that counts the displays set.
int setBrightnessReporting(float brightness);

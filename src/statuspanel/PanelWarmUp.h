#pragma once

// What the first opening of the status panel would otherwise pay for on the
// window's thread, because a process does it once: the font database and
// each typeface's engine, GIO's settings backend, the artwork's parsing, the
// pieces of the panel's rounded background, and its first paint (the
// artwork drawn at each size, the captions' glyphs, the style's controls).
// Started when the tray item is made, long before a person clicks it. The
// work runs on a worker where it may; the font engines, which every thread
// loads for itself, load on the main thread one typeface a turn, and then a
// rehearsal of the panel is drawn offscreen a strip a turn.
namespace PanelWarmUp {

// The first call starts it; later ones do nothing. Call on the main thread.
void start();

} // namespace PanelWarmUp

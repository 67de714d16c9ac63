#pragma once

#include <atomic>

// The process-wide pause flag of the cleanup scans. A paused scan sleeps
// until the flag is cleared or its own stop is requested; either wakes it at
// once.
class Progress {
public:
    // Sets the flag and wakes the waiting scans.
    static void isPause(bool paused);
    static bool paused();
    // Blocks while the flag is set and stop is not.
    static void waitWhilePaused(const std::atomic<bool>& stop);
    // Wakes the waiting scans so they look at their stop flags.
    static void wakeAll();
};

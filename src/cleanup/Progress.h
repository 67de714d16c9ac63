#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

// One scan's pause flag. A paused scan sleeps until the flag is cleared or
// its own stop is requested; either wakes it at once. Any thread.
class Progress {
public:
    // Sets the flag and wakes the waiting threads.
    void isPause(bool paused);
    bool paused() const { return flag_.load(std::memory_order_relaxed); }
    // Blocks while the flag is set and stop is not.
    void waitWhilePaused(const std::atomic<bool>& stop);
    // Wakes the waiting threads so they look at their stop flags.
    void wakeAll();

private:
    // Read for every entry a scan looks at: no lock for that, and a cache
    // line of its own, or the window's writes to whatever sat beside it
    // would take the line from every scanning core, entry after entry.
    alignas(64) std::atomic<bool> flag_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
};

#include "cleanup/Progress.h"

void Progress::isPause(bool paused)
{
    {
        std::lock_guard lock(mutex_);
        flag_ = paused;
    }
    changed_.notify_all();
}

void Progress::waitWhilePaused(const std::atomic<bool>& stop)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this, &stop] { return !flag_ || stop.load(); });
}

void Progress::wakeAll()
{
    // Taking the lock orders the caller's stop store before a waiter's check.
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
}

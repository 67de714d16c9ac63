#include "cleanup/Progress.h"

#include <condition_variable>
#include <mutex>

namespace {

std::mutex mutex;
std::condition_variable changed;
// Read for every entry a scan looks at: no lock for that.
std::atomic<bool> flag = false;

} // namespace

void Progress::isPause(bool paused)
{
    {
        std::lock_guard lock(mutex);
        flag = paused;
    }
    changed.notify_all();
}

bool Progress::paused()
{
    return flag.load(std::memory_order_relaxed);
}

void Progress::waitWhilePaused(const std::atomic<bool>& stop)
{
    std::unique_lock lock(mutex);
    changed.wait(lock, [&stop] { return !flag || stop.load(); });
}

void Progress::wakeAll()
{
    // Taking the lock orders the caller's stop store before a waiter's check.
    { std::lock_guard lock(mutex); }
    changed.notify_all();
}

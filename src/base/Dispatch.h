#pragma once

#include "fs/Cores.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QThreadPool;

// Hand-over between the main thread and background work.
namespace Dispatch {

// Runs on a background thread of the shared pool.
void global(std::function<void()> work);
// The most threads the shared pool runs at once: the cores this process
// can use, at least 2, at most kMostSharedThreads. A burst of work waits
// its turn rather than starting more threads.
int sharedThreads();
// Past a few, each further thread would only hold a stack and, once it
// has run an event loop, a descriptor until it expires.
constexpr int kMostSharedThreads = int(kMostWorkerThreads);
// A thread of the shared pool or of a service queue ends after this long
// with nothing to do (Qt's own default, relied on by the soak benchmark).
constexpr int kIdleThreadSeconds = 30;
// Runs later on the main thread; dropped when context is destroyed first.
void main(std::function<void()> work, const QObject* context = nullptr);
// Runs on the main thread and waits for it; inline when already there.
void mainSync(const std::function<void()>& work);
// Runs on the main thread after a delay; dropped when context is destroyed first.
void after(double seconds, std::function<void()> work, const QObject* context = nullptr);

bool isMainThread();

// A program whose main thread shows windows says so once; from then on a
// command or a blocking bus call on that thread is a fault, caught by an
// assertion in debug builds. The command line keeps its one thread.
void setMainThreadShowsWindows(bool shows);
// False on the main thread of a program that shows windows.
bool mayBlock();

// Work of one service runs on that service's queue, one item at a time in
// the order queued, so two quick clicks on one switch apply in order.
class SerialQueue {
public:
    SerialQueue();
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> work);
    // Waits for queued work; false when it did not end within the time.
    bool waitForDone(int msecs = -1);

private:
    std::unique_ptr<QThreadPool> pool_;
};

// The process-wide queue of a service ("switches", "audio", "disk"...),
// made on first use and kept for the life of the process.
SerialQueue& queue(const QString& service);

// At the end of a program, before the objects jobs use go: runs every job
// queued on the shared pool and the service queues to its end, and what
// they hand back to the main thread, until nothing is left. Timers no
// longer fire, so nothing new starts on its own.
void finishBackgroundWork();

// Runs work on the service's queue and hands its value to done on the main
// thread, unless context is gone by then. Call from the main thread.
template <class Work, class Done>
void onResult(SerialQueue& serial, const QObject* context, Work work, Done done)
{
    QPointer<const QObject> guard(context);
    serial.async([guard, work = std::move(work), done = std::move(done)]() mutable {
        auto value = std::make_shared<std::invoke_result_t<Work&>>(work());
        main([guard, value, done = std::move(done)]() mutable {
            if (guard)
                done(std::move(*value));
        });
    });
}

// The same for work that answers nothing: done runs after it, guarded.
template <class Work, class Done>
void afterWork(SerialQueue& serial, const QObject* context, Work work, Done done)
{
    QPointer<const QObject> guard(context);
    serial.async([guard, work = std::move(work), done = std::move(done)]() mutable {
        work();
        main([guard, done = std::move(done)]() mutable {
            if (guard)
                done();
        });
    });
}

} // namespace Dispatch

#include "base/Dispatch.h"
#include "base/ThreadSanitizer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

#ifdef ZELVORN_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace Dispatch {
namespace {

// Work crosses threads through Qt's queues, whose locks ThreadSanitizer
// cannot see (Qt is not built with it), so each crossing is told to it. The
// key is the object that carries the work, which the receiving side gets
// from Qt as an argument: it takes over before it reads anything the
// sender wrote.
#ifdef ZELVORN_THREAD_SANITIZER
void handOver(const void* key)
{
    __tsan_release(const_cast<void*>(key));
}

void takeOver(const void* key)
{
    __tsan_acquire(const_cast<void*>(key));
}
#else
void handOver(const void*) {}
void takeOver(const void*) {}
#endif

// The pool is told when a job has ended too, so that a wait for the pool
// counts every job as done before it.
class Job final : public QRunnable {
public:
    Job(QThreadPool& pool, std::function<void()> work) : pool_(pool), work_(std::move(work)) {}

    void run() override
    {
        takeOver(this);
        work_();
        // What the job held goes with the job, before the pool hears of it.
        work_ = nullptr;
        handOver(&pool_);
    }

private:
    QThreadPool& pool_;
    std::function<void()> work_;
};

void start(QThreadPool& pool, std::function<void()> work)
{
    auto* job = new Job(pool, std::move(work));
    handOver(job);
    pool.start(job);
}

bool waitForPool(QThreadPool& pool, int msecs)
{
    if (!pool.waitForDone(msecs))
        return false;
    takeOver(&pool);
    return true;
}

// Work for the main thread, guarded by its context when it has one.
class Delivery final : public QEvent {
public:
    Delivery(std::function<void()> work, const QObject* context)
        : QEvent(kind()), work_(std::move(work)), context_(context), guarded_(context != nullptr)
    {
    }

    static QEvent::Type kind()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    void deliver()
    {
        if (!guarded_ || context_)
            work_();
    }

private:
    std::function<void()> work_;
    QPointer<const QObject> context_;
    bool guarded_;
};

class Courier final : public QObject {
protected:
    bool event(QEvent* event) override
    {
        // First: even the event's type was written by the sender.
        takeOver(event);
        if (event->type() != Delivery::kind())
            return QObject::event(event);
        static_cast<Delivery*>(event)->deliver();
        return true;
    }
};

// Made on first use, from any thread, and moved to the main thread;
// kept for the life of the process, like the application it serves.
Courier* courier()
{
    static Courier* const one = [] {
        auto* made = new Courier;
        made->moveToThread(QCoreApplication::instance()->thread());
        return made;
    }();
    return one;
}

void post(std::function<void()> work, const QObject* context)
{
    auto* delivery = new Delivery(std::move(work), context);
    handOver(delivery);
    QCoreApplication::postEvent(courier(), delivery);
}

// Qt's default is a thread per CPU reported, and a machine may report many
// more than it lets this process use. Two even on one core: a job mostly
// waits for a command or the disk.
QThreadPool& shared()
{
    static QThreadPool* const pool = [] {
        QThreadPool* made = QThreadPool::globalInstance();
        made->setMaxThreadCount(int(std::max(2u, workerThreads())));
        made->setExpiryTimeout(kIdleThreadSeconds * 1000);
        return made;
    }();
    return *pool;
}

} // namespace

void global(std::function<void()> work)
{
    start(shared(), std::move(work));
}

int sharedThreads()
{
    return shared().maxThreadCount();
}

void main(std::function<void()> work, const QObject* context)
{
    if (!QCoreApplication::instance())
        return;
    post(std::move(work), context);
}

void mainSync(const std::function<void()>& work)
{
    if (isMainThread()) {
        work();
        return;
    }
    if (!QCoreApplication::instance())
        return;
    // Done when the delivery is gone, run or dropped unrun (the application
    // went first), so the caller never waits for nothing.
    struct Waiter {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
    } waiter;
    struct Ending {
        explicit Ending(Waiter& w) : waiter(&w) {}
        Ending(const Ending&) = delete;
        Ending& operator=(const Ending&) = delete;
        Waiter* waiter;
        ~Ending()
        {
            std::lock_guard lock(waiter->mutex);
            waiter->done = true;
            waiter->ended.notify_one();
        }
    };
    auto ending = std::make_shared<Ending>(waiter);
    post([&work, ending = std::move(ending)] { work(); }, nullptr);
    std::unique_lock lock(waiter.mutex);
    waiter.ended.wait(lock, [&waiter] { return waiter.done; });
}

void after(double seconds, std::function<void()> work, const QObject* context)
{
    const int ms = int(seconds * 1000.0);
    QObject* target = context ? const_cast<QObject*>(context) : QCoreApplication::instance();
    if (!target)
        return;
    if (isMainThread()) {
        QTimer::singleShot(ms, target, std::move(work));
        return;
    }
    main([ms, target, work = std::move(work)]() mutable { QTimer::singleShot(ms, target, std::move(work)); }, target);
}

SerialQueue::SerialQueue()
    : pool_(std::make_unique<QThreadPool>())
{
    pool_->setMaxThreadCount(1);
    pool_->setExpiryTimeout(kIdleThreadSeconds * 1000);
}

SerialQueue::~SerialQueue()
{
    waitForPool(*pool_, -1);
}

void SerialQueue::async(std::function<void()> work)
{
    start(*pool_, std::move(work));
}

bool SerialQueue::waitForDone(int msecs)
{
    return waitForPool(*pool_, msecs);
}

namespace {

struct Queues {
    QMutex mutex;
    QHash<QString, SerialQueue*> byService;
};

Queues& queues()
{
    // Never destroyed: a worker may still reach its queue while statics go.
    static auto* all = new Queues;
    return *all;
}

} // namespace

SerialQueue& queue(const QString& service)
{
    Queues& all = queues();
    QMutexLocker lock(&all.mutex);
    SerialQueue*& slot = all.byService[service];
    if (!slot)
        slot = new SerialQueue;
    return *slot;
}

namespace {

// Waits up to msecs for each; true when none had work left.
bool allIdle(int msecs)
{
    QList<SerialQueue*> serials;
    {
        Queues& all = queues();
        QMutexLocker lock(&all.mutex);
        serials = all.byService.values();
    }
    bool idle = true;
    for (SerialQueue* serial : serials)
        idle = serial->waitForDone(msecs) && idle;
    return waitForPool(shared(), msecs) && idle;
}

} // namespace

void finishBackgroundWork()
{
    // A job may wait for the main thread (mainSync) or hand it work that
    // queues more; so the main thread keeps taking what is posted to it.
    const auto handOvers = [] {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
    };
    for (bool idle = false; !idle;) {
        idle = allIdle(10);
        handOvers();
        idle = idle && allIdle(0);
    }
}

namespace {
std::atomic<bool> mainThreadShowsWindows{false};
} // namespace

void setMainThreadShowsWindows(bool shows)
{
    mainThreadShowsWindows = shows;
}

bool mayBlock()
{
    return !(mainThreadShowsWindows && isMainThread());
}

bool isMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace Dispatch

#include "shell/Dispatch.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace Dispatch {

void global(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(std::move(work));
}

void main(std::function<void()> work, const QObject* context)
{
    QObject* target = QCoreApplication::instance();
    if (!target)
        return;
    if (context) {
        // Queued on the context, so it is dropped with the context; the
        // context must live on the main thread.
        QMetaObject::invokeMethod(const_cast<QObject*>(context), std::move(work), Qt::QueuedConnection);
        return;
    }
    QMetaObject::invokeMethod(target, std::move(work), Qt::QueuedConnection);
}

void mainSync(const std::function<void()>& work)
{
    // A blocking queued call from the main thread to itself would wait forever, hence the direct
    // call.
    if (isMainThread()) {
        work();
        return;
    }
    QObject* target = QCoreApplication::instance();
    if (!target)
        return;
    QMetaObject::invokeMethod(target, work, Qt::BlockingQueuedConnection);
}

void after(double seconds, std::function<void()> work, const QObject* context)
{
    // Fractions of a millisecond are cut off: 0.25 s gives 250 ms, 0.0005 s gives 0.
    const int ms = int(seconds * 1000.0);
    QObject* target = context ? const_cast<QObject*>(context) : QCoreApplication::instance();
    if (!target)
        return;
    if (isMainThread()) {
        QTimer::singleShot(ms, target, std::move(work));
        return;
    }
    // A timer needs the event loop of its own thread, so from a worker it is started on the main
    // thread and the delay counts from then.
    main([ms, target, work = std::move(work)]() mutable { QTimer::singleShot(ms, target, std::move(work)); }, target);
}

SerialQueue::SerialQueue()
    : pool_(std::make_unique<QThreadPool>())
{
    // A single thread is what makes the pool run its items one after another.
    pool_->setMaxThreadCount(1);
}

SerialQueue::~SerialQueue()
{
    pool_->waitForDone();
}

void SerialQueue::async(std::function<void()> work)
{
    pool_->start(std::move(work));
}

bool SerialQueue::waitForDone(int msecs)
{
    return pool_->waitForDone(msecs);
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
    // A new name yields a null slot, filled while the lock is still held so two threads cannot
    // both create the queue. The returned object lives on the heap and stays put when the hash
    // grows.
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
    return QThreadPool::globalInstance()->waitForDone(msecs) && idle;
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

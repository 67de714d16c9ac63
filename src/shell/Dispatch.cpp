#include "shell/Dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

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

bool isMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace Dispatch

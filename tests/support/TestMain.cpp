#include "base/Dispatch.h"
#include "base/ThreadSanitizer.h"

#include <QApplication>

#include <gtest/gtest.h>

#ifdef ZELVORN_THREAD_SANITIZER
#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

// Qt starts a child with clone(CLONE_VM | CLONE_VFORK): until it runs the
// program the child lives in its parent's memory, where ThreadSanitizer
// books what the child does to the thread that started it. That thread
// then loses its hand-overs for good, and a job that ran a command looks
// unordered with all that follows. Under ThreadSanitizer the tests start
// such a child with fork(), which the sanitizer follows.
extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...)
{
    va_list rest;
    va_start(rest, arg);
    auto* parentTid = va_arg(rest, pid_t*);
    void* tls = va_arg(rest, void*);
    auto* childTid = va_arg(rest, pid_t*);
    va_end(rest);
    constexpr int kShared = CLONE_VM | CLONE_VFORK;
    if ((flags & kShared) == kShared && !(flags & CLONE_THREAD)) {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(fn(arg));
        if (pid > 0 && (flags & CLONE_PIDFD))
            *reinterpret_cast<int*>(parentTid) = int(::syscall(SYS_pidfd_open, pid, 0));
        return pid;
    }
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto real = reinterpret_cast<Clone>(::dlsym(RTLD_NEXT, "clone"));
    return real(fn, stack, flags, arg, parentTid, tls, childTid);
}
#endif

int main(int argc, char** argv)
{
    // Widget tests need a QApplication; the offscreen platform keeps them
    // off any real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelvorn"));
    QCoreApplication::setApplicationName(QStringLiteral("zelvorn-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Background work still in flight hands its result to the application;
    // let it finish while the application and the statics it uses exist.
    Dispatch::finishBackgroundWork();
    return result;
}

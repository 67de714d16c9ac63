/*
 * Carries a signal out of its handler into the event loop: the handler writes a byte to one end of
 * a socket pair, and the notifier on the other end reads it and calls stop.
 */
#include "base/StopOnSignal.h"

#include <sys/socket.h>
#include <unistd.h>

namespace {

// File-level because a signal handler is given no context pointer.
int signalWriteFd = -1;

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalWriteFd, &byte, 1);
}

} // namespace

StopOnSignal::StopOnSignal(std::function<void()> stop)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0)
        return;
    // Set before sigaction installs the handler that writes to it.
    signalWriteFd = fds_[0];
    notifier_ = std::make_unique<QSocketNotifier>(fds_[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this, stop = std::move(stop)] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(fds_[1], &byte, 1);
        stop();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &oldInt_);
    ::sigaction(SIGTERM, &action, &oldTerm_);
}

StopOnSignal::~StopOnSignal()
{
    if (!notifier_)
        return;
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
    // The old handlers are back by now, so onSignal cannot write to a closed descriptor.
    notifier_.reset();
    signalWriteFd = -1;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

#pragma once

#include <QSocketNotifier>

#include <csignal>
#include <functional>
#include <memory>

// Turns SIGINT and SIGTERM into a call of stop on the thread that made it,
// through a socket the handler writes one byte to (the only safe thing a
// handler can do), so the program ends by its own normal path. One at a
// time; the previous handlers come back when it goes.
class StopOnSignal {
public:
    explicit StopOnSignal(std::function<void()> stop);
    ~StopOnSignal();

    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

private:
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

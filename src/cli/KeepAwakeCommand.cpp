/*
 * Asks the platform to keep the display awake, waits in an event loop and then gives the hold
 * back. The loop ends when the time is up or when SIGINT or SIGTERM arrives. A signal handler may
 * not call into Qt, so it writes one byte to a socket, and a notifier on the other end stops the
 * loop from normal code.
 */
#include "cli/KeepAwakeCommand.h"

#include "cli/Commands.h"
#include "platform/Platform.h"
#include "platform/Power.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace Cli {
namespace {

// A signal handler gets no context of its own, so the descriptor has to be global. That allows one
// StopOnSignal at a time.
int signalWriteFd = -1;

void onSignal(int)
{
    const char byte = 1;
    // write() is among the few calls permitted inside a signal handler.
    [[maybe_unused]] const ssize_t written = ::write(signalWriteFd, &byte, 1);
}

// Ends the loop on SIGINT or SIGTERM, so the hold is released however the
// command is stopped.
class StopOnSignal {
public:
    explicit StopOnSignal(QEventLoop& loop)
    {
        // On failure the notifier stays null and the signals keep their previous handling; the
        // destructor then has nothing to undo.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0)
            return;
        // Set before the handlers are installed, so that they find a valid descriptor. A byte
        // written before the loop runs waits in the socket and ends the loop once it starts.
        signalWriteFd = fds_[0];
        notifier_ = std::make_unique<QSocketNotifier>(fds_[1], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &oldInt_);
        ::sigaction(SIGTERM, &action, &oldTerm_);
    }
    ~StopOnSignal()
    {
        if (!notifier_)
            return;
        ::sigaction(SIGINT, &oldInt_, nullptr);
        ::sigaction(SIGTERM, &oldTerm_, nullptr);
        // The old handlers are back by now, so no signal writes to a closed descriptor, and the
        // notifier goes before the descriptor it watches.
        notifier_.reset();
        signalWriteFd = -1;
        ::close(fds_[0]);
        ::close(fds_[1]);
    }

private:
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

} // namespace

int holdDisplayAwake(std::optional<int> seconds)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Handlers first, so a signal right after the hold still releases it.
    QEventLoop loop;
    StopOnSignal stop(loop);
    Power& power = Platform::current().power();
    // An id of 0 stands for no hold, so a failed request and a returned 0 are treated alike.
    const quint32 id = power.preventDisplaySleep(QStringLiteral("PreventUserIdleDisplaySleep")).valueOr(0);
    if (id == 0) {
        err << "zelvorn: the display cannot be kept awake here (no screen saver service answered)\n";
        return 1;
    }
    if (seconds) {
        out << "Keeping the display awake for " << *seconds << " s" << Qt::endl;
        // The product must fit in an int. The parser's limit of 2000000 s gives 2000000000 ms,
        // below the maximum of 2147483647; a direct caller has to respect the same limit.
        QTimer::singleShot(*seconds * 1000, &loop, &QEventLoop::quit);
    } else {
        out << "Keeping the display awake until interrupted" << Qt::endl;
    }
    loop.exec();

    power.releaseDisplaySleep(id);
    out << "Display may sleep again" << Qt::endl;
    return 0;
}

int runKeepAwake(const QStringList& arguments)
{
    QTextStream err(stderr);
    std::optional<int> seconds;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString value;
        if (arguments[i] == QLatin1String("--seconds")) {
            if (i + 1 >= arguments.size()) {
                err << "zelvorn: --seconds needs a number\n";
                return kExitUsage;
            }
            value = arguments[++i];
        } else if (arguments[i].startsWith(QLatin1String("--seconds="))) {
            // Skips the 10 characters of "--seconds="; an empty rest fails the number check.
            value = arguments[i].mid(10);
        } else {
            err << "zelvorn: unknown argument \"" << arguments[i] << "\" (usage: zelvorn keep-awake [--seconds N])\n";
            return kExitUsage;
        }
        bool ok = false;
        const int n = value.toInt(&ok);
        // Timers take milliseconds in an int.
        if (!ok || n <= 0 || n > 2'000'000) {
            err << "zelvorn: --seconds wants a whole number of seconds from 1 to 2000000, not \"" << value << "\"\n";
            return kExitUsage;
        }
        // If the option is repeated, each value is checked and the last one counts.
        seconds = n;
    }
    return holdDisplayAwake(seconds);
}

} // namespace Cli

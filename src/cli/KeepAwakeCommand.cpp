/*
 * Keeps the display awake while this process runs an event loop. runKeepAwake() checks the
 * arguments and calls holdDisplayAwake(), which takes the hold, waits for a timer or a signal to
 * end the loop, and then gives the hold back. The switch command calls holdDisplayAwake() too,
 * without a time limit.
 */
#include "cli/KeepAwakeCommand.h"

#include "cli/Commands.h"
#include "platform/Platform.h"
#include "platform/Power.h"
#include "base/StopOnSignal.h"

#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

namespace Cli {

int holdDisplayAwake(std::optional<int> seconds)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Handlers first, so a signal right after the hold still releases it.
    QEventLoop loop;
    StopOnSignal stop([&loop] { loop.quit(); });
    Power& power = Platform::current().power();
    const quint32 id = power.preventDisplaySleep(QStringLiteral("PreventUserIdleDisplaySleep")).valueOr(0);
    // 0 stands for no hold, so there is nothing to release on this way out.
    if (id == 0) {
        err << "zelvorn: the display cannot be kept awake here (no screen saver service answered)\n";
        return 1;
    }
    if (seconds) {
        out << "Keeping the display awake for " << *seconds << " s" << Qt::endl;
        // runKeepAwake() caps the value so that the product fits an int: 2000000 * 1000 is
        // 2000000000, below 2147483647. Other callers must keep to that.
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
            // "--seconds=" has 10 characters, so "--seconds=90" leaves "90"; with nothing after
            // the sign the text is empty, which toInt() refuses.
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
        // A repeated option is checked each time, and the last value counts.
        seconds = n;
    }
    return holdDisplayAwake(seconds);
}

} // namespace Cli

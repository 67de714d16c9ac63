/*
 * Checks process ids given as text and collects what could not be ended. NotEnded builds two texts
 * side by side, one English and one for the window, and result() joins both into a single failure.
 */
#include "platform/RunningApps.h"

#include <cerrno>
#include <cstring>
#include <limits>

std::optional<qint32> parseProcessId(QByteArrayView text)
{
    // The largest id, 2147483647, has ten digits, so longer text cannot fit. The length limit also
    // keeps the sum below far inside 64 bits. "0" passes, "007" does not.
    if (text.isEmpty() || text.size() > 10 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Ten digits can still be too many: "2147483648" ends here.
    if (value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

void NotEnded::add(const LaunchedApplication& application, Why why, int systemError)
{
    switch (why) {
    case Why::NoLongerListed:
        lines_ << QStringLiteral("%1 (no longer the listed %2)").arg(application.pid).arg(application.name);
        notes_ << QStringLiteral("“%1”已不是列表里的那个进程（它可能已经退出）").arg(application.name);
        break;
    case Why::NotSignallable:
        lines_ << QStringLiteral("%1 (not a process that may be signalled)").arg(application.pid);
        notes_ << QStringLiteral("“%1”不是可以结束的进程").arg(application.name);
        break;
    case Why::Refused:
        lines_ << QStringLiteral("%1 (%2)").arg(application.pid).arg(QString::fromLocal8Bit(std::strerror(systemError)));
        // EPERM gets its own sentence about missing permission; other errors share a general one,
        // and their detail stays in the English line.
        notes_ << (systemError == EPERM ? QStringLiteral("没有权限结束“%1”").arg(application.name)
                                        : QStringLiteral("系统拒绝结束“%1”").arg(application.name));
        break;
    }
}

Result NotEnded::result() const
{
    if (lines_.isEmpty())
        return {};
    return Result::failure(QStringLiteral("Not ended: %1").arg(lines_.join(QStringLiteral(", "))))
        .withNote(QStringLiteral("未能结束：%1。").arg(notes_.join(QStringLiteral("；"))));
}

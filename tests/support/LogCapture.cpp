#include "support/LogCapture.h"

#include <QtGlobal>

#include <mutex>

namespace {

std::mutex mutex;
QStringList captured;
QtMessageHandler previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        std::lock_guard lock(mutex);
        captured << message;
    }
    if (previous)
        previous(type, context, message);
}

} // namespace

LogCapture::LogCapture()
{
    clear();
    previous = qInstallMessageHandler(handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous);
    previous = nullptr;
}

QStringList LogCapture::messages() const
{
    std::lock_guard lock(mutex);
    return captured;
}

bool LogCapture::contains(const QString& message) const
{
    return count(message) > 0;
}

int LogCapture::count(const QString& message) const
{
    std::lock_guard lock(mutex);
    return int(captured.count(message));
}

void LogCapture::clear()
{
    std::lock_guard lock(mutex);
    captured.clear();
}

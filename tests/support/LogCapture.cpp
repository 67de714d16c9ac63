/*
 * Puts a Qt message handler in front of the current one and keeps a copy of what passes through.
 * The list and the earlier handler are file-wide, so one LogCapture may live at a time.
 */
#include "support/LogCapture.h"

#include <QtGlobal>

#include <mutex>

namespace {

std::mutex captureMutex;
QStringList captured;
QtMessageHandler previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        std::lock_guard lock(captureMutex);
        captured << message;
    }
    // Forwarded after the lock is released.
    if (previous)
        previous(type, context, message);
}

} // namespace

LogCapture::LogCapture()
{
    std::lock_guard lock(captureMutex);
    captured.clear();
    previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    // Uninstalled before the list is cleared.
    qInstallMessageHandler(previous);
    std::lock_guard lock(captureMutex);
    captured.clear();
    previous = nullptr;
}

QStringList LogCapture::messages() const
{
    std::lock_guard lock(captureMutex);
    return captured;
}

int LogCapture::count(const QString& message) const
{
    return int(messages().count(message));
}

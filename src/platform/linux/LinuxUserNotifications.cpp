/*
 * Talks to the desktop's notification service over D-Bus. Each successful delivery stores the id
 * the server returned, and the removal method later closes those ids and forgets them.
 */
#include "platform/linux/LinuxUserNotifications.h"

#include "platform/linux/Bus.h"

#include <QDBusMessage>
#include <QMutexLocker>
#include <QStringList>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

Result LinuxUserNotifications::deliver(const QString& title, const QString& body)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // The integer types are explicit because D-Bus checks the signature. Id 0 requests a new
    // notification instead of replacing one; -1 leaves the expiry to the server.
    message.setArguments({QStringLiteral("Zelvorn"), quint32(0), QString(QLatin1String("")), title, body, QStringList(),
                          QVariantMap(), qint32(-1)});
    const QDBusMessage reply = Bus::call(Bus::session(), message, 10'000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return Result::failure(reply.errorMessage().isEmpty() ? QStringLiteral("Notify failed") : reply.errorMessage(),
                               std::nullopt, reply.errorName());
    // Locked only after the reply, so a slow server does not block other threads on the mutex.
    QMutexLocker lock(&mutex_);
    delivered_ << reply.arguments().first().toUInt();
    return {};
}

void LinuxUserNotifications::removeAllDelivered()
{
    QList<quint32> ids;
    {
        QMutexLocker lock(&mutex_);
        // Takes the whole list under the lock and calls the bus outside it. Ids delivered
        // meanwhile go into the emptied list and wait for the next removal.
        ids.swap(delivered_);
    }
    for (const quint32 id : ids) {
        QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("CloseNotification"));
        message.setArguments({id});
        // The reply is ignored, as the user may already have closed the notification.
        Bus::call(Bus::session(), message, 10'000);
    }
}

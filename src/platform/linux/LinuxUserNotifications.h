/*
 * Declares the notification sender and the ids it needs for closing its own messages later.
 */
#pragma once

#include "platform/UserNotifications.h"

#include <QList>
#include <QMutex>

// org.freedesktop.Notifications on the session bus.
class LinuxUserNotifications : public UserNotifications {
public:
    Result deliver(const QString& title, const QString& body) override;
    void removeAllDelivered() override;

private:
    // Guards delivered_.
    QMutex mutex_;
    QList<quint32> delivered_;
};

#pragma once

#include "platform/MountEvents.h"
#include "platform/UserNotifications.h"

// The workspace's mount notifications and the user notification centre need
// AppKit, which this build cannot reach.
class MacMountEvents : public MountEvents {
    Q_OBJECT
public:
    Result start() override
    {
        return Result::failure(QStringLiteral("Workspace mount notifications are not available in this build"));
    }
};

class MacUserNotifications : public UserNotifications {
public:
    Result deliver(const QString&, const QString&) override
    {
        return Result::failure(QStringLiteral("The user notification centre is not available in this build"));
    }
    void removeAllDelivered() override {}
};

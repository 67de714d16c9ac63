#pragma once

#include "base/Result.h"

#include <QString>

// Banners of the desktop's notification service.
class UserNotifications {
public:
    virtual ~UserNotifications() = default;
    // Shows a banner titled title with body text.
    virtual Result deliver(const QString& title, const QString& body) = 0;
    // Takes back every banner this program delivered.
    virtual void removeAllDelivered() = 0;
};

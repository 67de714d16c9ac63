#pragma once

#include <QString>

// The user's login items.
class LoginItems {
public:
    virtual ~LoginItems() = default;
    // Where this program is installed as an application; null when it is
    // not installed (a build run from its folder).
    virtual QString installedApplication() = 0;
    // Appends the application to the end of the login items.
    virtual bool appendItem(const QString& applicationPath) = 0;
};

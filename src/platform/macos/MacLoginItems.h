#pragma once

#include "platform/LoginItems.h"

class Platform;

// System Events' login items.
class MacLoginItems : public LoginItems {
public:
    explicit MacLoginItems(Platform& platform) : platform_(platform) {}
    // "/Applications/Zelvorn.app" when it exists.
    QString installedApplication() override;
    bool appendItem(const QString& applicationPath) override;

private:
    Platform& platform_;
};

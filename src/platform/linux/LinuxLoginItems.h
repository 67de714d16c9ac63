#pragma once

#include "platform/LoginItems.h"

// XDG autostart: ~/.config/autostart/<name>.desktop.
class LinuxLoginItems : public LoginItems {
public:
    // zelvorn.desktop in an applications folder of the data folders.
    QString installedApplication() override;
    bool appendItem(const QString& applicationPath) override;
};

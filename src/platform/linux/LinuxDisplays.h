#pragma once

#include "platform/Displays.h"

#include <QString>
#include <QStringList>

#include <mutex>

class Platform;

// Every /sys/class/backlight device, in name order, is a display (its
// identifier is its place in that order plus one). brightness and
// max_brightness are read from sysfs; writes go through logind's
// Session.SetBrightness on the caller's session, which needs no root.
// Errors are errno numbers.
class LinuxDisplays : public Displays {
public:
    explicit LinuxDisplays(Platform& platform);

    int activeDisplays(QList<quint32>& displays, int maxDisplays) override;
    bool hasCurrentMode(quint32 display) override;
    int getBrightness(quint32 display, float& brightness) override;
    int setBrightness(quint32 display, float brightness) override;

private:
    QString deviceDir(quint32 display);

    QString backlightRoot_;
    std::mutex mutex_;
    QStringList devices_;
};

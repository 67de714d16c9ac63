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

    ResultOf<QList<quint32>> activeDisplays(int maxDisplays) override;
    bool hasCurrentMode(quint32 display) override;
    ResultOf<float> brightness(quint32 display) override;
    Result setBrightness(quint32 display, float brightness, Floor floor) override;

    // The level written for a brightness on a scale of 0..maximum.
    static qint64 rawLevel(float brightness, qint64 maximum, Floor floor);

private:
    QString deviceDir(quint32 display);

    QString backlightRoot_;
    std::mutex mutex_;
    QStringList devices_;
};

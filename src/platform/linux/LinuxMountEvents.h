#pragma once

#include "platform/MountEvents.h"

#include <QDBusMessage>

// UDisks2 file systems appearing, going away, or changing their mount points.
class LinuxMountEvents : public MountEvents {
    Q_OBJECT
public:
    Result start() override;

private slots:
    void interfacesAdded(const QDBusMessage& message);
    void interfacesRemoved(const QDBusMessage& message);
    void propertiesChanged(const QDBusMessage& message);

private:
    bool started_ = false;
};

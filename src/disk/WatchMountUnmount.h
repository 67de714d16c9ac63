#pragma once

#include <QObject>

class MountEvents;

// Passes the system's mount and unmount events on as "MCVolumeMount" and
// "MCVolumeUnmount" on the default notification centre, information map
// unchanged. Make it on the main thread.
class WatchMountUnmount : public QObject {
    Q_OBJECT
public:
    explicit WatchMountUnmount(QObject* parent = nullptr);
    WatchMountUnmount(MountEvents& wsnc, QObject* parent);

    void registerNotifications();

private:
    MountEvents& wsnc;
};

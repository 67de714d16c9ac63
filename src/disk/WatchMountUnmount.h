#pragma once

#include <QObject>
#include <QVariantMap>

class MountEvents;

// Passes the system's mount and unmount events on to the disk view, the
// information map unchanged. Make it on the main thread.
class WatchMountUnmount : public QObject {
    Q_OBJECT
public:
    explicit WatchMountUnmount(QObject* parent = nullptr);
    WatchMountUnmount(MountEvents& wsnc, QObject* parent);

    void registerNotifications();

signals:
    void volumeMounted(const QVariantMap& information);
    void volumeUnmounted(const QVariantMap& information);

private:
    MountEvents& wsnc;
};

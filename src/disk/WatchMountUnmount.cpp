#include "disk/WatchMountUnmount.h"

#include "platform/MountEvents.h"
#include "platform/Platform.h"
#include "base/Logging.h"
#include "base/NotificationCenter.h"

WatchMountUnmount::WatchMountUnmount(QObject* parent) : WatchMountUnmount(Platform::current().mountEvents(), parent) {}

WatchMountUnmount::WatchMountUnmount(MountEvents& events, QObject* parent) : QObject(parent), wsnc(events)
{
    registerNotifications();
}

void WatchMountUnmount::registerNotifications()
{
    connect(&wsnc, &MountEvents::volumeMounted, this, [this](const QVariantMap& information) {
        NotificationCenter::defaultCenter().post(QStringLiteral("MCVolumeMount"), this, information);
    });
    connect(&wsnc, &MountEvents::volumeUnmounted, this, [this](const QVariantMap& information) {
        NotificationCenter::defaultCenter().post(QStringLiteral("MCVolumeUnmount"), this, information);
    });
    wsnc.start().warnIfFailed(lcDisk(), "Watching volumes");
}

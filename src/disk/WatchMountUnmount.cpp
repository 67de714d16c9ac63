/*
 * Forwards the mount and unmount signals of a MountEvents source, by default the current
 * platform's, as signals of its own.
 */
#include "disk/WatchMountUnmount.h"

#include "platform/MountEvents.h"
#include "platform/Platform.h"
#include "base/Logging.h"

WatchMountUnmount::WatchMountUnmount(QObject* parent) : WatchMountUnmount(Platform::current().mountEvents(), parent) {}

WatchMountUnmount::WatchMountUnmount(MountEvents& events, QObject* parent) : QObject(parent), wsnc(events)
{
    registerNotifications();
}

void WatchMountUnmount::registerNotifications()
{
    // Connected before start(), so a signal sent from within it already finds its receivers. The
    // constructor has done this once; a second call would pass each event on twice.
    connect(&wsnc, &MountEvents::volumeMounted, this, &WatchMountUnmount::volumeMounted);
    connect(&wsnc, &MountEvents::volumeUnmounted, this, &WatchMountUnmount::volumeUnmounted);
    wsnc.start().warnIfFailed(lcDisk(), "Watching volumes");
}

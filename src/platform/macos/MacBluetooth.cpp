/*
 * Hands back no watcher at all, so the callback is dropped uncalled.
 */
#include "platform/macos/MacBluetooth.h"

#include <QObject>

std::unique_ptr<QObject> MacBluetooth::watchPower(std::function<void(bool)>)
{
    return nullptr;
}

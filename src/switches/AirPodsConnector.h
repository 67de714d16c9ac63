#pragma once

#include "platform/Bluetooth.h"

#include <functional>

class QObject;

// Connects and disconnects the user's AirPods: every paired device whose
// name contains "AirPods" (exactly so; "airpods" is someone else's), each
// looked up again by address, in the order the system lists them.
class AirPodsConnector {
public:
    static bool isAirPods(const QString& name);
    static QList<BluetoothDevice> pairedAirPods();
    static bool anyConnected();

    // Tries each AirPods that is not connected, in list order, until one
    // connects, logging every attempt. Blocks while BlueZ pages the device.
    static bool connectAirPods();
    // The same on a worker; done gets the result on the main thread and is
    // dropped when context goes first.
    static void connectAirPodsAsync(std::function<void(bool connected)> done, const QObject* context = nullptr);
    // Closes every connected AirPods on a worker; done runs on the main
    // thread once for each closed one (never, when none is connected).
    // Returns how many are being closed.
    static int disconnectAirPods(std::function<void()> done, const QObject* context = nullptr);
};

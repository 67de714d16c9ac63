#pragma once

#include "platform/Bluetooth.h"

// Connects and disconnects the user's AirPods: every paired device whose
// name contains "AirPods" (exactly so; "airpods" is someone else's), each
// looked up again by address, in the order the system lists them. Every
// call asks the Bluetooth service and blocks: call from a worker.
class AirPodsConnector {
public:
    static bool isAirPods(const QString& name);
    static QList<BluetoothDevice> pairedAirPods();
    static bool anyConnected();

    // Tries each AirPods that is not connected, in list order, until one
    // connects, logging every attempt. Blocks while BlueZ pages the device.
    static bool connectAirPods();
    // Closes every connected AirPods; answers how many were closed.
    static int disconnectAirPods();
};

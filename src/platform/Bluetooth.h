#pragma once

#include "base/Result.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

struct BluetoothDevice {
    QString address;
    QString name;
    bool connected = false;
};

// Bluetooth power and the paired devices of the first controller. Every call
// blocks on the Bluetooth service: call from a worker.
class Bluetooth {
public:
    enum class Status {
        Available,
        NoService,   // the Bluetooth service is not running
        NoAdapter,   // the service runs but has no controller
        Unsupported, // this build cannot reach Bluetooth at all
    };

    virtual ~Bluetooth() = default;

    virtual Status status() = 0;
    // 1 when the controller is powered, else 0.
    virtual int powerState() = 0;
    // Success when the controller accepted the request.
    virtual Result setPowerState(int state) = 0;

    // In the order the service lists them.
    virtual QList<BluetoothDevice> pairedDevices() = 0;
    virtual std::optional<BluetoothDevice> deviceWithAddressString(const QString& address) = 0;
    virtual Result openConnection(const QString& address) = 0;
    virtual Result closeConnection(const QString& address) = 0;

    // Calls back with the new power state on every change of a controller's
    // power, on the thread that asked, for as long as the returned object
    // lives. Asks the service nothing, so it may be called on the main
    // thread. Null when changes cannot be observed.
    virtual std::unique_ptr<QObject> watchPower(std::function<void(bool powered)> changed) = 0;
};

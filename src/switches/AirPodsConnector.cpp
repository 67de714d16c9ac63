#include "switches/AirPodsConnector.h"

#include "platform/Platform.h"
#include "shell/Dispatch.h"
#include "shell/Logging.h"

#include <QPointer>

namespace {

Bluetooth& bluetooth()
{
    return Platform::current().bluetooth();
}

} // namespace

bool AirPodsConnector::isAirPods(const QString& name)
{
    return name.contains(QLatin1String("AirPods"), Qt::CaseSensitive);
}

QList<BluetoothDevice> AirPodsConnector::pairedAirPods()
{
    QList<BluetoothDevice> result;
    for (const BluetoothDevice& entry : bluetooth().pairedDevices()) {
        const std::optional<BluetoothDevice> device = bluetooth().deviceWithAddressString(entry.address);
        if (device && isAirPods(device->name))
            result << *device;
    }
    return result;
}

bool AirPodsConnector::anyConnected()
{
    for (const BluetoothDevice& device : pairedAirPods()) {
        if (device.connected)
            return true;
    }
    return false;
}

bool AirPodsConnector::connectAirPods()
{
    for (const BluetoothDevice& entry : bluetooth().pairedDevices()) {
        const std::optional<BluetoothDevice> device = bluetooth().deviceWithAddressString(entry.address);
        if (!device || !isAirPods(device->name) || device->connected)
            continue;
        const int result = bluetooth().openConnection(device->address);
        qCInfo(lcSwitches).noquote() << QStringLiteral("%1 - failed to connect. %2").arg(device->name).arg(result);
        if (result == 0)
            return true;
    }
    return false;
}

void AirPodsConnector::connectAirPodsAsync(std::function<void(bool connected)> done, const QObject* context)
{
    QPointer<const QObject> guard(context);
    const bool guarded = context != nullptr;
    Dispatch::global([done = std::move(done), guard, guarded]() {
        const bool connected = connectAirPods();
        // The guard is checked on the main thread, where the context dies.
        Dispatch::main([done, connected, guard, guarded] {
            if (!guarded || guard)
                done(connected);
        });
    });
}

int AirPodsConnector::disconnectAirPods(std::function<void()> done, const QObject* context)
{
    QPointer<const QObject> guard(context);
    const bool guarded = context != nullptr;
    int closing = 0;
    for (const BluetoothDevice& device : pairedAirPods()) {
        if (!device.connected)
            continue;
        ++closing;
        Dispatch::global([address = device.address, done, guard, guarded]() {
            bluetooth().closeConnection(address);
            Dispatch::main([done, guard, guarded] {
                if (!guarded || guard)
                    done();
            });
        });
    }
    return closing;
}

/*
 * Finds the AirPods among the paired Bluetooth devices and opens or closes their connections. The
 * paired list supplies addresses only; name and connection state come from a second lookup, and an
 * address that finds no device is skipped. The state query and disconnecting share one collected
 * list, while connecting walks the paired devices itself and can stop early. Nothing is kept
 * between calls.
 */
#include "switches/AirPodsConnector.h"

#include "platform/Platform.h"
#include "base/Logging.h"

namespace {

Bluetooth& bluetooth()
{
    return Platform::current().bluetooth();
}

// The code the system answered with: 0, its status number, or the name of
// the service's error; what it said when it gave neither.
QString resultCode(const Result& result)
{
    if (result)
        return QStringLiteral("0");
    // The first answer present wins: a failure with exit status 5 and an error name gives "5".
    if (result.exitStatus())
        return QString::number(*result.exitStatus());
    if (!result.errorName().isEmpty())
        return result.errorName();
    return result.message();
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

// True means that a new connection was made. Devices already connected are passed over, so when
// all of them are, no attempt is made and the answer is false.
bool AirPodsConnector::connectAirPods()
{
    for (const BluetoothDevice& entry : bluetooth().pairedDevices()) {
        const std::optional<BluetoothDevice> device = bluetooth().deviceWithAddressString(entry.address);
        if (!device || !isAirPods(device->name) || device->connected)
            continue;
        const Result result = bluetooth().openConnection(device->address);
        // The line names every attempt, a successful one with code 0.
        qCInfo(lcSwitches).noquote() << QStringLiteral("%1 - failed to connect. %2").arg(device->name, resultCode(result));
        if (result)
            return true;
    }
    return false;
}

int AirPodsConnector::disconnectAirPods()
{
    int closed = 0;
    for (const BluetoothDevice& device : pairedAirPods()) {
        // The connected test comes first, so closeConnection is not asked for an idle device. A
        // refused close is left out of the count and does not stop the loop.
        if (device.connected && bluetooth().closeConnection(device.address))
            ++closed;
    }
    return closed;
}

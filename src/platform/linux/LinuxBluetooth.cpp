/*
 * Talks to BlueZ over the system bus to report and switch the adapter's power and to list, connect
 * and disconnect paired devices. Nearly every operation begins with tree, which fetches all of the
 * service's objects in one call and picks an adapter; devices then filters that snapshot. Because
 * the snapshot is fetched anew each time, object paths are not kept between calls. These calls
 * block until BlueZ answers or the timeout passes, so they belong on a worker thread. Power
 * changes arrive separately, as signals that PowerWatch passes to its callback.
 */
#include "platform/linux/LinuxBluetooth.h"

#include "platform/linux/Bus.h"
#include "base/Logging.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QObject>

#include <algorithm>

namespace {

const QString kBluez = QStringLiteral("org.bluez");
const QString kAdapter = QStringLiteral("org.bluez.Adapter1");
const QString kDevice = QStringLiteral("org.bluez.Device1");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

constexpr int kQueryTimeoutMs = 5000;
// Connecting pages the device and sets up its profiles; BlueZ itself gives
// up after about half a minute.
constexpr int kConnectTimeoutMs = 35'000;

// Follows power changes of the adapters and hands them on. Every object of
// the service is watched, so that nothing has to be asked first; nearly
// every machine has one adapter.
class PowerWatch : public QObject {
    Q_OBJECT
public:
    explicit PowerWatch(std::function<void(bool)> changed) : changed_(std::move(changed))
    {
        // The empty path matches any object. The slot is looked up by its text, so the signature
        // in SLOT must stay in step with propertiesChanged, here and in the destructor.
        Bus::system().connect(kBluez, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                              SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    }
    ~PowerWatch() override
    {
        Bus::system().disconnect(kBluez, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                                 SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    }

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
    {
        // The same signal reports devices and other interfaces, whose changes are dropped here.
        if (interface != kAdapter)
            return;
        const auto powered = changed.constFind(QStringLiteral("Powered"));
        // Signals list just the properties that changed, so an absent "Powered" says nothing about
        // the power and must not be read as off.
        if (powered != changed.constEnd())
            changed_(powered->toBool());
    }

private:
    std::function<void(bool)> changed_;
};

// Extracting advances the position inside argument, leaving it after this property map, where tree
// goes on with endMapEntry.
QVariantMap readProperties(const QDBusArgument& argument)
{
    QVariantMap properties;
    argument >> properties;
    return properties;
}

} // namespace

LinuxBluetooth::Tree LinuxBluetooth::tree()
{
    Tree result;
    const QDBusMessage call = QDBusMessage::createMethodCall(kBluez, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                                             QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = Bus::call(Bus::system(), call, kQueryTimeoutMs);
    // An error reply, a timeout or an absent service leaves reached false and everything else
    // empty.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCDebug(lcSwitches).noquote() << "BlueZ not reached:" << reply.errorMessage();
        return result;
    }
    // Checked before reading, because the extraction below relies on exactly this nesting: object
    // path, then interface name, then properties.
    if (reply.signature() != QLatin1String("a{oa{sa{sv}}}")) {
        qCWarning(lcSwitches).noquote() << "BlueZ answered GetManagedObjects with" << reply.signature();
        return result;
    }
    // Set even if no objects follow, which lets status tell a missing service from a missing
    // adapter.
    result.reached = true;
    // Read by hand to keep the service's order.
    const QDBusArgument map = reply.arguments().first().value<QDBusArgument>();
    map.beginMap();
    while (!map.atEnd()) {
        ManagedObject object;
        QDBusObjectPath path;
        // In each entry the key must be read before the value, and every begin needs its end, or
        // the following reads are out of step.
        map.beginMapEntry();
        map >> path;
        map.beginMap();
        while (!map.atEnd()) {
            QString interface;
            map.beginMapEntry();
            map >> interface;
            object.interfaces.insert(interface, readProperties(map));
            map.endMapEntry();
        }
        map.endMap();
        map.endMapEntry();
        object.path = path.path();
        result.objects << object;
    }
    map.endMap();

    // The lowest-numbered adapter (hci0 before hci1).
    for (const ManagedObject& object : std::as_const(result.objects)) {
        // The whole list is searched, since the service's order need not put the same adapter
        // first each time.
        if (object.interfaces.contains(kAdapter) && (result.adapter.isEmpty() || object.path < result.adapter)) {
            result.adapter = object.path;
            result.adapterProperties = object.interfaces.value(kAdapter);
        }
    }
    return result;
}

// Pairs each device with its object path, which callDevice needs and BluetoothDevice is not given.
// The service's order is kept.
QList<std::pair<QString, BluetoothDevice>> LinuxBluetooth::devices(const Tree& tree)
{
    QList<std::pair<QString, BluetoothDevice>> result;
    if (tree.adapter.isEmpty())
        return result;
    for (const ManagedObject& object : tree.objects) {
        const auto found = object.interfaces.constFind(kDevice);
        if (found == object.interfaces.constEnd())
            continue;
        const QVariantMap& properties = *found;
        // Devices of a second adapter are left out. A missing property yields an empty path, which
        // cannot equal the adapter's.
        if (properties.value(QStringLiteral("Adapter")).value<QDBusObjectPath>().path() != tree.adapter)
            continue;
        if (!properties.value(QStringLiteral("Paired")).toBool())
            continue;
        BluetoothDevice device;
        device.address = properties.value(QStringLiteral("Address")).toString();
        // "Name" can be absent, for instance when the device has not reported one; "Alias" then
        // stands in.
        device.name = properties.contains(QStringLiteral("Name")) ? properties.value(QStringLiteral("Name")).toString()
                                                                  : properties.value(QStringLiteral("Alias")).toString();
        device.connected = properties.value(QStringLiteral("Connected")).toBool();
        result.append({object.path, device});
    }
    return result;
}

Bluetooth::Status LinuxBluetooth::status()
{
    const Tree t = tree();
    if (!t.reached)
        return Status::NoService;
    // Available means that an adapter exists, whether it is on or off.
    return t.adapter.isEmpty() ? Status::NoAdapter : Status::Available;
}

int LinuxBluetooth::powerState()
{
    // Without an adapter the property map is empty and the answer is 0, the same as switched off;
    // status tells the two apart.
    return tree().adapterProperties.value(QStringLiteral("Powered")).toBool() ? 1 : 0;
}

Result LinuxBluetooth::setPowerState(int state)
{
    const Tree t = tree();
    if (t.adapter.isEmpty())
        return Result::failure(QStringLiteral("no Bluetooth adapter")).warnIfFailed(lcSwitches(), "Bluetooth power");
    QDBusMessage call = QDBusMessage::createMethodCall(kBluez, t.adapter, kProperties, QStringLiteral("Set"));
    // Set expects its value as a variant. The QDBusVariant wrapper provides that; a bare bool
    // would be sent as a plain boolean and not fit the method's signature. Any state other than 0
    // switches on.
    call << kAdapter << QStringLiteral("Powered") << QVariant::fromValue(QDBusVariant(state != 0));
    const QDBusMessage reply = Bus::call(Bus::system(), call, kQueryTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return Result::failure(reply.errorMessage(), std::nullopt, reply.errorName()).warnIfFailed(lcSwitches(), "Bluetooth power");
    return {};
}

QList<BluetoothDevice> LinuxBluetooth::pairedDevices()
{
    QList<BluetoothDevice> result;
    // An unreachable service gives an empty list, just as having no paired devices does.
    for (const auto& [path, device] : devices(tree()))
        result << device;
    return result;
}

std::optional<BluetoothDevice> LinuxBluetooth::deviceWithAddressString(const QString& address)
{
    for (const auto& [path, device] : devices(tree())) {
        // Case is ignored, so "aa:bb:cc:00:11:22" finds "AA:BB:CC:00:11:22".
        if (device.address.compare(address, Qt::CaseInsensitive) == 0)
            return device;
    }
    return std::nullopt;
}

// Looks the address up in a fresh snapshot and calls the method on that device's object. With 5 s
// for the query and 35 s for the call, it can hold its thread for about 40 s. method also labels
// the logged failure.
Result LinuxBluetooth::callDevice(const QString& address, const char* method)
{
    QString path;
    for (const auto& [devicePath, device] : devices(tree())) {
        if (device.address.compare(address, Qt::CaseInsensitive) == 0) {
            path = devicePath;
            break;
        }
    }
    // Reached for an unpaired device, and also when the service or adapter is missing, since
    // devices is empty then.
    if (path.isEmpty())
        return Result::failure(QStringLiteral("no paired device %1").arg(address)).warnIfFailed(lcSwitches(), method);
    const QDBusMessage call = QDBusMessage::createMethodCall(kBluez, path, kDevice, QLatin1String(method));
    const QDBusMessage reply = Bus::call(Bus::system(), call, kConnectTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return Result::failure(reply.errorMessage(), std::nullopt, reply.errorName()).warnIfFailed(lcSwitches(), method);
    return {};
}

Result LinuxBluetooth::openConnection(const QString& address)
{
    return callDevice(address, "Connect");
}

Result LinuxBluetooth::closeConnection(const QString& address)
{
    return callDevice(address, "Disconnect");
}

// Reports changes from now on and not the present state, which powerState gives. Destroying the
// returned object ends the reports.
std::unique_ptr<QObject> LinuxBluetooth::watchPower(std::function<void(bool powered)> changed)
{
    // Without a system bus no signal could arrive, so callers get null and must allow for it.
    // BlueZ itself need not be running yet.
    if (!Bus::system().isConnected())
        return nullptr;
    return std::make_unique<PowerWatch>(std::move(changed));
}

#include "LinuxBluetooth.moc"

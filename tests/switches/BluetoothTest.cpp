// Bluetooth power and AirPods against BlueZ mocked on a private system bus.
#include "platform/Bluetooth.h"
#include "platform/Platform.h"
#include "support/DBusMock.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "switches/AirPodsConnector.h"
#include "switches/BluetoothPowerObserver.h"
#include "switches/MTBluetooth.h"
#include "switches/SwitchEngine.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Must match the hci0 adapter that SetUp adds, since setPowered addresses this object directly.
const QString kAdapterPath = QStringLiteral("/org/bluez/hci0");
const QString kDevice = QStringLiteral("org.bluez.Device1");

// Gives each test a mocked BlueZ with one adapter and no devices. Tests add devices through the
// template's helpers, run the real switch code against them, and then read the mock's call record
// to see which D-Bus methods were really used.
class BluetoothTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bluez.isRunning());
        const QDBusMessage reply = bluezMock(QStringLiteral("AddAdapter"), {QStringLiteral("hci0"), QStringLiteral("zelvorn-test")});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // The bluez5 template's own helpers (AddAdapter, AddDevice, PairDevice...).
    QDBusMessage bluezMock(const QString& method, const QVariantList& arguments)
    {
        return bluez.call(QStringLiteral("/"), QStringLiteral("org.bluez.Mock"), method, arguments);
    }

    // Returns the device's object path.
    QString addDevice(const QString& address, const QString& name, bool paired = true)
    {
        // The mock answers with the new object's path, which the tests need both to override
        // methods on the device and to look up its calls.
        const QDBusMessage reply = bluezMock(QStringLiteral("AddDevice"), {QStringLiteral("hci0"), address, name});
        if (paired)
            bluezMock(QStringLiteral("PairDevice"), {QStringLiteral("hci0"), address, 0});
        return reply.arguments().value(0).toString();
    }

    // Sets the adapter's power straight over the bus, without going through MTBluetooth, so to the
    // code under test it looks like a change made by another program.
    void setPowered(bool powered)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), kAdapterPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                           QStringLiteral("Set"));
        // Properties.Set takes its value as a variant, so the bool is wrapped in QDBusVariant; a
        // bare bool would be sent with a different signature.
        call << QStringLiteral("org.bluez.Adapter1") << QStringLiteral("Powered") << QVariant::fromValue(QDBusVariant(powered));
        system.connection().call(call);
    }

    // Names the methods recorded on one object, in the order of the mock's record. An empty list
    // therefore shows that the device was left alone.
    QStringList methodsCalled(const QString& path)
    {
        QStringList methods;
        for (const DBusMock::Call& call : bluez.calls(path))
            methods << call.method;
        return methods;
    }

    // Members are built in this order and destroyed in reverse: the bus needs the sandbox's
    // environment, and the mock needs the bus.
    Sandbox sandbox;
    PrivateBus system{sandbox, PrivateBus::Kind::System};
    DBusMock bluez{system, QStringLiteral("bluez5")};
};

// Walks through three reasons for having no Bluetooth: no service on the bus, a service without an
// adapter, and another platform profile. It does not use the fixture, whose SetUp would start the
// service and add the adapter at once.
TEST(BluetoothStatusTest, UnavailableBluetoothSaysWhy)
{
    Sandbox sandbox;
    PrivateBus system(sandbox, PrivateBus::Kind::System);
    EXPECT_FALSE(MTBluetooth::isAvaliable());
    EXPECT_FALSE(MTBluetooth::isPower());
    EXPECT_EQ(MTBluetooth::unavailableReason(), QStringLiteral("蓝牙服务没有运行，暂时无法使用蓝牙和 AirPods"));
    EXPECT_FALSE(SwitchEngine::read(SwitchKind::Bluetooth).available);
    EXPECT_FALSE(SwitchEngine::isAvailable(SwitchKind::AirPods));

    DBusMock bluez(system, QStringLiteral("bluez5"));
    ASSERT_TRUE(bluez.isRunning());
    EXPECT_FALSE(MTBluetooth::isAvaliable());
    EXPECT_EQ(MTBluetooth::unavailableReason(), QStringLiteral("没有找到蓝牙适配器，无法使用蓝牙和 AirPods"));
    // Nothing to switch: said, and nothing waits either.
    EXPECT_FALSE(MTBluetooth::openBluetooth().ok());
    // With no adapter there is no device to try, so connecting answers false.
    EXPECT_FALSE(AirPodsConnector::connectAirPods());

    // The mocked service is still running here, so only the profile accounts for the change. The
    // wording is left open; there just has to be some reason.
    sandbox.useProfile(QStringLiteral("macos"));
    EXPECT_FALSE(MTBluetooth::isAvaliable());
    EXPECT_FALSE(MTBluetooth::unavailableReason().isEmpty());
}

// Switches the power off and on through the engine, through MTBluetooth and from outside,
// comparing the state that is read with the signals the observer sends. The adapter starts
// powered, so the first toggle switches it off.
TEST_F(BluetoothTest, PowerFollowsTheRealStateAndEveryChangeIsNotified)
{
    BluetoothPowerObserver observer;
    ASSERT_TRUE(observer.isWatching());
    QSignalSpy on(&observer, &BluetoothPowerObserver::poweredOn);
    QSignalSpy off(&observer, &BluetoothPowerObserver::poweredOff);
    EXPECT_TRUE(MTBluetooth::isAvaliable());
    EXPECT_TRUE(MTBluetooth::unavailableReason().isNull());
    EXPECT_TRUE(MTBluetooth::isPower());

    EXPECT_TRUE(SwitchEngine::toggle(SwitchKind::Bluetooth).ok());
    EXPECT_FALSE(MTBluetooth::isPower());
    // The property change comes in through the event loop, which wait keeps running for up to five
    // seconds.
    EXPECT_TRUE(off.wait(5000));

    MTBluetooth::openBluetooth();
    EXPECT_TRUE(MTBluetooth::isPower());
    // The signal may already have arrived during the calls above. In that case wait would look for
    // a second one and time out, so the count is checked first.
    EXPECT_TRUE(on.count() == 1 || on.wait(5000));

    // Already on: nothing is set, so nothing is announced.
    MTBluetooth::openBluetooth();
    // Gives a stray signal time to arrive; without the pause the count would hold even if one were
    // on its way.
    QTest::qWait(300);
    EXPECT_EQ(on.count(), 1);

    // A change made elsewhere reaches the observer too.
    setPowered(false);
    EXPECT_TRUE(off.wait(5000));
    // One from the toggle at the start and one from setPowered.
    EXPECT_EQ(off.count(), 2);
}

// Six devices, of which three qualify. The first of those refuses, the second connects and the
// third must not be tried, because the search ends at the first success.
TEST_F(BluetoothTest, ConnectTriesAirPodsInListOrderUntilOneConnects)
{
    // Left out of the list because the name match minds upper and lower case.
    const QString lowerCase = addDevice(QStringLiteral("11:11:11:11:11:01"), QStringLiteral("my airpods"));
    const QString keyboard = addDevice(QStringLiteral("11:11:11:11:11:02"), QStringLiteral("Keyboard"));
    const QString unpaired = addDevice(QStringLiteral("11:11:11:11:11:03"), QStringLiteral("AirPods Max"), false);
    const QString first = addDevice(QStringLiteral("11:11:11:11:11:04"), QStringLiteral("Jo's AirPods"));
    const QString second = addDevice(QStringLiteral("11:11:11:11:11:05"), QStringLiteral("AirPods Pro"));
    const QString third = addDevice(QStringLiteral("11:11:11:11:11:06"), QStringLiteral("Spare AirPods"));
    // Makes Connect on this device fail with a named D-Bus error, which has to turn up in the log
    // line below.
    bluez.addMethod(first, kDevice, QStringLiteral("Connect"), QString(), QString(),
                    QStringLiteral("raise dbus.exceptions.DBusException('Page Timeout', name='org.bluez.Error.Failed')"));

    QStringList names;
    for (const BluetoothDevice& device : AirPodsConnector::pairedAirPods())
        names << device.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Jo's AirPods"), QStringLiteral("AirPods Pro"), QStringLiteral("Spare AirPods")}));

    LogCapture log;
    EXPECT_TRUE(AirPodsConnector::connectAirPods());
    // A failed attempt is logged with its error name, while a successful one goes through the same
    // wording with 0 in its place.
    EXPECT_EQ(log.count(QStringLiteral("Jo's AirPods - failed to connect. org.bluez.Error.Failed")), 1);
    EXPECT_EQ(log.count(QStringLiteral("AirPods Pro - failed to connect. 0")), 1);
    EXPECT_EQ(methodsCalled(first), QStringList{QStringLiteral("Connect")});
    EXPECT_EQ(methodsCalled(second), QStringList{QStringLiteral("Connect")});
    for (const QString& path : {lowerCase, keyboard, unpaired, third})
        EXPECT_TRUE(methodsCalled(path).isEmpty()) << path.toStdString();
}

// The only paired device has a lower-case name, so it does not count as AirPods: nothing is
// attempted, no attempt is logged, and disconnecting reports 0 devices.
TEST_F(BluetoothTest, NoAirPodsToConnect)
{
    addDevice(QStringLiteral("11:11:11:11:11:01"), QStringLiteral("my airpods"));
    LogCapture log;
    EXPECT_FALSE(AirPodsConnector::connectAirPods());
    EXPECT_TRUE(log.messages().filter(QStringLiteral("failed to connect")).isEmpty());
    EXPECT_EQ(AirPodsConnector::disconnectAirPods(), 0);
}

TEST_F(BluetoothTest, DisconnectClosesOnlyConnectedAirPods)
{
    const QString connected = addDevice(QStringLiteral("11:11:11:11:11:04"), QStringLiteral("AirPods Pro"));
    const QString idle = addDevice(QStringLiteral("11:11:11:11:11:05"), QStringLiteral("Jo's AirPods"));
    // Marks only the first device as connected; the other stays paired but idle.
    bluezMock(QStringLiteral("ConnectDevice"), {QStringLiteral("hci0"), QStringLiteral("11:11:11:11:11:04")});
    // The replacement has to clear Connected itself, or anyConnected would still answer true after
    // the disconnect.
    bluez.addMethod(connected, kDevice, QStringLiteral("Disconnect"), QString(), QString(),
                    QStringLiteral("self.UpdateProperties('org.bluez.Device1', {'Connected': dbus.Boolean(False, variant_level=1)})"));
    EXPECT_TRUE(AirPodsConnector::anyConnected());
    EXPECT_TRUE(SwitchEngine::read(SwitchKind::AirPods).on);

    // The answer is the number of devices disconnected: 1 here, although two are paired.
    EXPECT_EQ(AirPodsConnector::disconnectAirPods(), 1);
    EXPECT_EQ(methodsCalled(connected), QStringList{QStringLiteral("Disconnect")});
    EXPECT_TRUE(methodsCalled(idle).isEmpty());
    EXPECT_FALSE(AirPodsConnector::anyConnected());
}

// Checks that the alias serves both to recognise AirPods and as the name shown, once the Name
// property is gone.
TEST_F(BluetoothTest, ADeviceWithoutNameGoesByItsAlias)
{
    const QString path = addDevice(QStringLiteral("11:11:11:11:11:07"), QStringLiteral("AirPods"));
    // Adds a helper method that edits the mock's property table from inside, since the device has
    // a Name from the moment it is added.
    bluez.addMethod(path, QStringLiteral("org.zelvorn.Test"), QStringLiteral("ForgetName"), QString(), QString(),
                    QStringLiteral("del self.props['org.bluez.Device1']['Name']; self.props['org.bluez.Device1']['Alias'] = 'Kim\\'s AirPods'"));
    const QDBusMessage reply =
        system.connection().call(QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), path, QStringLiteral("org.zelvorn.Test"), QStringLiteral("ForgetName")));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const QList<BluetoothDevice> airPods = AirPodsConnector::pairedAirPods();
    ASSERT_EQ(airPods.size(), 1);
    EXPECT_EQ(airPods[0].name, QStringLiteral("Kim's AirPods"));
}

} // namespace

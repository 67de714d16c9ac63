#include "DiskFixtures.h"

#include "disk/DiskOperations.h"
#include "disk/WatchMountUnmount.h"
#include "platform/DiskTool.h"
#include "platform/MountEvents.h"
#include "platform/Platform.h"
#include "platform/UserNotifications.h"
#include "support/DBusMock.h"
#include "support/Fixtures.h"
#include "support/Sandbox.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kRoot = QStringLiteral("/org/freedesktop/UDisks2");
// Mount, Unmount, SetLabel and Format are recorded at this block object, Eject and PowerOff at the
// drive object below.
const QString kSda1 = QStringLiteral("/org/freedesktop/UDisks2/block_devices/sda1");
const QString kStick = QStringLiteral("/org/freedesktop/UDisks2/drives/DataTraveler");

// A private system bus with a UDisks2 that knows the stick of the lsblk
// fixture (sda1 on the drive DataTraveler).
struct UDisksFixture {
    // The capture and the mock's mount point are given separately and nothing keeps them in step.
    // An empty mount point registers the device as unmounted.
    explicit UDisksFixture(const QString& lsblk, const QString& mountPoint = QStringLiteral("/media/ana/KINGSTON"),
                           bool canPowerOff = true)
        : bus(sandbox, PrivateBus::Kind::System), udisks(bus, fixturePath(QStringLiteral("../disk/udisks2.py")))
    {
        answerLsblkFrom(sandbox, lsblk);
        addDevice(QStringLiteral("sda1"), mountPoint, canPowerOff);
    }

    // Waits for the reply, so the device is known before the next statement runs. Every device
    // goes on the same drive, DataTraveler.
    void addDevice(const QString& name, const QString& mountPoint, bool canPowerOff)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.UDisks2"), kRoot,
                                                           QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("AddDevice"));
        call.setArguments({name, QStringLiteral("DataTraveler"), mountPoint, canPowerOff});
        const QDBusMessage reply = bus.connection().call(call);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
    }

    // Makes the next call of one method fail with the given text. This call blocks, so the failure
    // is in place before the operation runs.
    void failNext(const QString& method, const QString& text)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.UDisks2"), kRoot,
                                                           QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("FailNext"));
        call.setArguments({method, text});
        bus.connection().call(call);
    }

    // Lists the calls at one object path in order. Lists for two paths do not show which object
    // was called first.
    QStringList methods(const QString& path)
    {
        QStringList names;
        for (const DBusMock::Call& call : udisks.calls(path))
            names << call.method;
        return names;
    }

    // The bus needs the sandbox and the mock needs the bus. Members are built in this order and
    // destroyed in reverse, so the order of these three lines must stay.
    Sandbox sandbox;
    PrivateBus bus;
    DBusMock udisks;
};

VolumeObj stick()
{
    VolumeObj record;
    record.volumeName = QStringLiteral("KINGSTON");
    record.volumePath = QStringLiteral("sda1");
    record.volRootDir = QStringLiteral("/dev/sda1");
    record.volumeType = QStringLiteral("MS-DOS FAT32");
    record.bCanEject = true;
    return record;
}

TEST(UDisksOperationsTest, MountUnmountRenameAndFormatReachUDisks)
{
    UDisksFixture fixture(QStringLiteral("lsblk-usb-stick.json"));
    ASSERT_TRUE(fixture.udisks.isRunning());
    VolumeObj record = stick();

    // The second argument says whether the volume is mounted now: true leads to Unmount, false to
    // Mount.
    EXPECT_TRUE(DiskOperations::toggleMount(record, true).ok());
    EXPECT_TRUE(DiskOperations::toggleMount(record, false).ok());
    // A FAT name is upper case; the device's node finds its block object.
    const ResultOf<QString> renamed = DiskOperations::rename(record, QStringLiteral("data"));
    ASSERT_TRUE(renamed.ok()) << qPrintable(renamed.describe());
    EXPECT_EQ(renamed.value(), QStringLiteral("DATA"));
    // The name has 17 characters, partly lower case, where a FAT label takes 11. It reaches Format
    // unchanged, so the label follows the new file system, ExFAT, and not the FAT32 the record
    // still names.
    EXPECT_TRUE(DiskOperations::erase(DiskRules::eraseRequestFor(record, QStringLiteral("my usb stick 2024"), QStringLiteral("ExFAT"))).ok());

    const QList<DBusMock::Call> calls = fixture.udisks.calls(kSda1);
    ASSERT_EQ(calls.size(), 5);
    EXPECT_EQ(calls[0].method, QStringLiteral("Unmount"));
    EXPECT_EQ(calls[1].method, QStringLiteral("Mount"));
    EXPECT_EQ(calls[2].method, QStringLiteral("SetLabel"));
    EXPECT_EQ(calls[2].arguments.value(0), QStringLiteral("DATA"));
    // The lsblk snapshot still says mounted: the erase lets go of it first.
    EXPECT_EQ(calls[3].method, QStringLiteral("Unmount"));
    EXPECT_EQ(calls[4].method, QStringLiteral("Format"));
    EXPECT_EQ(calls[4].arguments.value(0), QStringLiteral("exfat"));
    // The options arrive still packed as a D-Bus argument and have to be cast before a key can be
    // read.
    const QVariantMap options = qdbus_cast<QVariantMap>(calls[4].arguments.value(1));
    EXPECT_EQ(options.value(QStringLiteral("label")), QStringLiteral("my usb stick 2024"));
    EXPECT_EQ(options.value(QStringLiteral("tear-down")), true);
    EXPECT_EQ(options.value(QStringLiteral("update-partition-type")), true);
}

TEST(UDisksOperationsTest, EjectUnmountsThenEjectsAndPowersOff)
{
    UDisksFixture fixture(QStringLiteral("lsblk-usb-stick.json"));
    ASSERT_TRUE(fixture.udisks.isRunning());
    EXPECT_TRUE(DiskOperations::eject(stick()).ok());
    EXPECT_EQ(fixture.methods(kSda1), QStringList{QStringLiteral("Unmount")});
    // PowerOff is expected because the fixture registers the drive as able to power off by
    // default.
    EXPECT_EQ(fixture.methods(kStick), (QStringList{QStringLiteral("Eject"), QStringLiteral("PowerOff")}));
}

TEST(UDisksOperationsTest, RefusalsComeBackWithTheServiceText)
{
    // Capture and mock both say unmounted, so there is nothing to unmount ahead of Format or
    // Eject.
    UDisksFixture fixture(QStringLiteral("lsblk-unmounted-stick.json"), QString(), false);
    ASSERT_TRUE(fixture.udisks.isRunning());
    VolumeObj record = stick();
    record.volumeName = QStringLiteral("CAMERA");
    struct Case {
        const char* method;
        // Wrapped in a function so that the operation runs only after its failure has been armed.
        std::function<Result()> run;
    };
    const Case cases[] = {
        {"Mount", [&] { return DiskOperations::toggleMount(record, false); }},
        {"SetLabel", [&] { return Result(DiskOperations::rename(record, QStringLiteral("x"))); }},
        {"Format", [&] { return DiskOperations::erase(DiskRules::eraseRequestFor(record, QStringLiteral("X"), QStringLiteral("ExFAT"))); }},
        {"Eject", [&] { return DiskOperations::eject(record); }},
    };
    for (const Case& c : cases) {
        fixture.failNext(QLatin1String(c.method), QStringLiteral("Not authorized to perform operation"));
        const Result result = c.run();
        EXPECT_FALSE(result.ok()) << c.method;
        EXPECT_EQ(result.message(), QStringLiteral("Not authorized to perform operation")) << c.method;
        EXPECT_EQ(result.errorName(), QStringLiteral("org.freedesktop.UDisks2.Error.Failed")) << c.method;
    }
    // Unknown devices and blank names run nothing.
    VolumeObj missing = stick();
    missing.volumePath = QStringLiteral("sdz9");
    missing.volRootDir = QStringLiteral("/dev/sdz9");
    const Result unknown = DiskOperations::toggleMount(missing, false);
    EXPECT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.message(), QStringLiteral("No volume is at /dev/sdz9 any more"));
    const ResultOf<QString> blank = DiskOperations::rename(record, QStringLiteral(" "));
    EXPECT_TRUE(blank.ok());
    // A null name with an ok result tells the caller that nothing was renamed.
    EXPECT_TRUE(blank.value().isNull());
}

TEST(UDisksOperationsTest, WatcherPassesMountChangesOn)
{
    UDisksFixture fixture(QStringLiteral("lsblk-usb-stick.json"), QString());
    ASSERT_TRUE(fixture.udisks.isRunning());
    struct Seen {
        QString name;
        QVariantMap userInfo;
    };
    QList<Seen> seen;
    // Has to exist and be connected before the first change, since only later events are
    // collected.
    WatchMountUnmount watcher(Platform::current().mountEvents(), nullptr);
    QObject::connect(&watcher, &WatchMountUnmount::volumeMounted, &watcher,
                     [&seen](const QVariantMap& information) { seen << Seen{QStringLiteral("mount"), information}; });
    QObject::connect(&watcher, &WatchMountUnmount::volumeUnmounted, &watcher,
                     [&seen](const QVariantMap& information) { seen << Seen{QStringLiteral("unmount"), information}; });

    fixture.addDevice(QStringLiteral("sdb1"), QString(), true); // a new file system appears
    Platform::current().diskTool().mount(stick().device());
    Platform::current().diskTool().unmount(stick().device());
    // The signals arrive over the bus and need a running event loop, which qWaitFor provides for
    // up to five seconds. ASSERT keeps the indexing below in range.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 3; }, 5000));

    EXPECT_EQ(seen[0].name, QStringLiteral("mount"));
    // sdb1 was added without a mount point, yet a new file system is passed on as a mount.
    EXPECT_EQ(seen[0].userInfo.value(QStringLiteral("device")), QStringLiteral("/dev/sdb1"));
    EXPECT_EQ(seen[1].name, QStringLiteral("mount"));
    EXPECT_EQ(seen[1].userInfo.value(QStringLiteral("device")), QStringLiteral("/dev/sda1"));
    EXPECT_EQ(seen[1].userInfo.value(QStringLiteral("mountPoint")), QStringLiteral("/media/tester/sda1"));
    EXPECT_EQ(seen[2].name, QStringLiteral("unmount"));
}

TEST(NotificationsTest, NoticeIsDeliveredThenTakenBack)
{
    Sandbox sandbox;
    PrivateBus bus(sandbox, PrivateBus::Kind::Session);
    DBusMock daemon(bus, QStringLiteral("notification_daemon"));
    ASSERT_TRUE(daemon.isRunning());
    UserNotifications& notifications = Platform::current().userNotifications();
    ASSERT_TRUE(notifications.deliver(QStringLiteral("Zelvorn"), QStringLiteral("可以安全地移除磁盘/设备。")).ok());
    notifications.removeAllDelivered();
    const QList<DBusMock::Call> calls = daemon.calls(QStringLiteral("/org/freedesktop/Notifications"));
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].method, QStringLiteral("Notify"));
    // Index 0 is the application name, 3 the summary and 4 the body; -1 at 7 leaves the display
    // time to the daemon.
    EXPECT_EQ(calls[0].arguments.value(0), QStringLiteral("Zelvorn"));
    EXPECT_EQ(calls[0].arguments.value(3), QStringLiteral("Zelvorn"));
    EXPECT_EQ(calls[0].arguments.value(4), QStringLiteral("可以安全地移除磁盘/设备。"));
    EXPECT_EQ(calls[0].arguments.value(7), -1);
    EXPECT_EQ(calls[1].method, QStringLiteral("CloseNotification"));
}

TEST(MacOperationsTest, HostileNamesReachDiskutilAsOneArgument)
{
    Sandbox sandbox(QStringLiteral("macos"));
    // Both spellings are needed because the APFS erase starts the tool by its full path; its call
    // is still recorded under the short name.
    sandbox.useStandins({QStringLiteral("diskutil"), QStringLiteral("/usr/sbin/diskutil")});
    // A shell would split or expand these quotes, the variable, the backticks, the semicolon and
    // the line break. They must arrive unchanged.
    const QString hostile = QStringLiteral("it's $HOME `id` \"q\"\nnext; rm -rf x");
    const DiskDevice stick{QStringLiteral("disk2s1"), QStringLiteral("/dev/disk2s1")};
    DiskTool& tool = Platform::current().diskTool();
    EXPECT_TRUE(tool.rename(stick, hostile).ok());
    EXPECT_TRUE(tool.eraseVolume(QStringLiteral("MS-DOS FAT32"), hostile, stick, false).ok());
    // The last argument picks how the device is named: false passes disk2s1, true passes
    // /dev/disk2s1.
    EXPECT_TRUE(tool.eraseVolume(QStringLiteral("MS-DOS FAT32"), QStringLiteral("NEW"), stick, true).ok());
    tool.volumeInfo(stick);
    EXPECT_TRUE(tool.mount(stick).ok());
    EXPECT_TRUE(tool.unmount(stick).ok());
    EXPECT_TRUE(tool.eject(stick).ok());
    const QList<QStringList> expected{
        {QStringLiteral("diskutil"), QStringLiteral("rename"), QStringLiteral("disk2s1"), hostile},
        {QStringLiteral("diskutil"), QStringLiteral("eraseVolume"), QStringLiteral("MS-DOS FAT32"), hostile, QStringLiteral("disk2s1")},
        {QStringLiteral("diskutil"), QStringLiteral("eraseVolume"), QStringLiteral("MS-DOS FAT32"), QStringLiteral("NEW"), QStringLiteral("/dev/disk2s1")},
        {QStringLiteral("diskutil"), QStringLiteral("info"), QStringLiteral("-plist"), QStringLiteral("disk2s1")},
        {QStringLiteral("diskutil"), QStringLiteral("mount"), QStringLiteral("disk2s1")},
        {QStringLiteral("diskutil"), QStringLiteral("unmount"), QStringLiteral("disk2s1")},
        {QStringLiteral("diskutil"), QStringLiteral("eject"), QStringLiteral("disk2s1")},
    };
    // Unlike callsOf, calls() keeps the program name at index 0. Comparing the whole list also
    // fixes the order and rules out extra runs.
    EXPECT_EQ(sandbox.calls(), expected);

    // The APFS erase starts the tool by its path and does not wait.
    sandbox.clearCalls();
    const DiskDevice apfs{QStringLiteral("disk1s7"), QStringLiteral("/dev/disk1s7")};
    EXPECT_TRUE(tool.eraseApfsVolume(hostile, apfs).ok());
    // The process may still be starting when the erase returns, so the record is polled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sandbox.calls().size() == 1; }, 5000));
    EXPECT_EQ(sandbox.calls().first(),
              (QStringList{QStringLiteral("diskutil"), QStringLiteral("eraseVolume"), QStringLiteral("APFS"), hostile, QStringLiteral("/dev/disk1s7")}));

    // A NUL would cut the name short in any argument vector: every erase
    // refuses it and runs nothing.
    sandbox.clearCalls();
    const QString cut = QStringLiteral("Photos") + QChar(u'\0') + QStringLiteral("; rm");
    EXPECT_FALSE(tool.eraseApfsVolume(cut, apfs).ok());
    EXPECT_FALSE(tool.eraseVolume(QStringLiteral("ExFAT"), cut, stick, false).ok());
    EXPECT_FALSE(tool.rename(stick, cut).ok());
    // The APFS erase does not wait, so a process started after all would be recorded late; an
    // immediate check could pass too early.
    QTest::qWait(300);
    EXPECT_TRUE(sandbox.calls().isEmpty());
}

TEST(MacOperationsTest, ExitStatusDecidesTheOutcome)
{
    Sandbox sandbox(QStringLiteral("macos"));
    sandbox.useStandins({QStringLiteral("diskutil")});
    sandbox.answer(QStringLiteral("diskutil"), {QStringLiteral("eject"), QStringLiteral("disk2s1")}, {}, 1,
                   "Volume STICK on disk2s1 failed to unmount: dissented by PID 812\n");
    const Result ejected = Platform::current().diskTool().eject({QStringLiteral("disk2s1"), QStringLiteral("/dev/disk2s1")});
    EXPECT_FALSE(ejected.ok());
    EXPECT_EQ(ejected.exitStatus(), 1);

    // A record without a device runs nothing and keeps the name.
    VolumeObj record = stick();
    // Only the identifier is cleared. The node /dev/sda1 stays in volRootDir, and it is not enough
    // for rename or eject to go ahead.
    record.volumePath.clear();
    const ResultOf<QString> renamed = DiskOperations::rename(record, QStringLiteral("NEWNAME"));
    EXPECT_FALSE(renamed.ok());
    EXPECT_FALSE(DiskOperations::eject(record).ok());
    // The eject of disk2s1 above is recorded too, so the list is searched for the subcommand at
    // index 1 and not expected to be empty.
    for (const QStringList& call : sandbox.calls())
        EXPECT_NE(call.value(1), QStringLiteral("rename"));
}

} // namespace

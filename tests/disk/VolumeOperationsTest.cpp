/*
 * Runs the disk operations without any window, against a private UDisks2 and an lsblk answer that
 * describe the same machine. Desktop builds that machine and loads its records; each operation
 * then takes one record together with the whole list, since whether it may run depends on what
 * else sits on the same disk. The service's recorded calls show what an operation really touched,
 * so a refusal has to leave them empty. The last test puts the same requests through the command
 * line and expects the same wording.
 */
#include "DiskFixtures.h"

#include "disk/DiskOperations.h"
#include "disk/VolumeOperations.h"
#include "support/DBusMock.h"
#include "support/Fixtures.h"
#include "support/RunZelvorn.h"
#include "support/Sandbox.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Ends in a slash so that device and drive names can be appended. The manager itself is addressed
// with chopped(1), because a D-Bus object path may not end in a slash.
const QString kObjects = QStringLiteral("/org/freedesktop/UDisks2/");

// A desktop whose system disk holds "/" and "/srv", with a second built-in
// disk and a USB stick, as lsblk and a UDisks2 on a private system bus
// know it.
struct Desktop {
    // Initialised in the order the members are declared: sandbox, bus, service, each needing the
    // one before it. The records are loaded last, when lsblk and UDisks2 both know the devices.
    Desktop() : bus(sandbox, PrivateBus::Kind::System), udisks(bus, fixturePath(QStringLiteral("../disk/udisks2.py")))
    {
        LsblkDevice system{QStringLiteral("nvme0n1"), QStringLiteral("disk")};
        system.pttype = QStringLiteral("gpt");
        system.tran = QStringLiteral("nvme");
        // Two volumes on one disk: "/" makes the disk the system's, and "/srv" is the neighbour
        // that has to be refused along with it.
        system.children = {
            {QStringLiteral("nvme0n1p1"), QStringLiteral("part"), QStringLiteral("ext4"), {}, QStringLiteral("e1"), {}, QStringLiteral("/")},
            {QStringLiteral("nvme0n1p2"), QStringLiteral("part"), QStringLiteral("ext4"), QStringLiteral("srv"), QStringLiteral("e2"), {},
             QStringLiteral("/srv")},
        };
        LsblkDevice data{QStringLiteral("sdb"), QStringLiteral("disk")};
        data.pttype = QStringLiteral("gpt");
        data.tran = QStringLiteral("sata");
        data.children = {{QStringLiteral("sdb1"), QStringLiteral("part"), QStringLiteral("ext4"), QStringLiteral("data"), QStringLiteral("d1"), {},
                          QStringLiteral("/mnt/data")}};
        LsblkDevice stick{QStringLiteral("sdc"), QStringLiteral("disk")};
        stick.removable = true;
        stick.tran = QStringLiteral("usb");
        stick.pttype = QStringLiteral("dos");
        stick.children = {{QStringLiteral("sdc1"), QStringLiteral("part"), QStringLiteral("vfat"), QStringLiteral("STICK"), QStringLiteral("1111-AAAA"),
                           {}, QStringLiteral("/media/ana/STICK")}};
        answerLsblk(sandbox, {system, data, stick});
        // Has to agree with the lsblk devices above in names and mount points. Both nvme
        // partitions share the drive "System", so an eject of one would reach the other.
        for (const auto& [name, drive, mountPoint] :
             {std::tuple{"nvme0n1p1", "System", "/"}, {"nvme0n1p2", "System", "/srv"}, {"sdb1", "Data", "/mnt/data"},
              {"sdc1", "Stick", "/media/ana/STICK"}})
            udisks.call(kObjects.chopped(1), QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("AddDevice"),
                        {QLatin1String(name), QLatin1String(drive), QLatin1String(mountPoint), true});
        // A listing that failed leaves the records empty, and record() then reports the first path
        // that is asked for.
        if (const DiskOperations::Listing listing = DiskOperations::loadVolumes(CVolumeMgr::Guard::Bypass); listing && listing->ok())
            records = listing->value();
    }

    VolumeRef record(const QString& path) const
    {
        for (const VolumeRef& candidate : records)
            if (candidate->volumePath == path)
                return candidate;
        ADD_FAILURE() << "not listed: " << qPrintable(path);
        // An empty record instead of null, so the caller can still read its fields after the
        // failure has been noted.
        return std::make_shared<VolumeObj>();
    }

    // What reached the volume's block object and its drive, in order.
    QStringList reached(const QString& path, const QString& drive)
    {
        // Calls are gathered object by object, the volume's first and the drive's after them. The
        // order is therefore that of the calls within each object, not across the two.
        QStringList methods;
        for (const QString& object : {QStringLiteral("block_devices/") + path, QStringLiteral("drives/") + drive})
            for (const DBusMock::Call& call : udisks.calls(kObjects + object))
                methods << call.method;
        return methods;
    }

    // Every call on any device or drive, since the last clearCalls.
    QStringList reachedAnything()
    {
        // Each entry names its object, as in "block_devices/sdb1 Unmount", so a failed check tells
        // at once what was touched.
        QStringList methods;
        for (const QString& object : kEveryObject)
            for (const DBusMock::Call& call : udisks.calls(kObjects + object))
                methods << object + QLatin1Char(' ') + call.method;
        return methods;
    }

    void clearCalls()
    {
        for (const QString& object : kEveryObject)
            udisks.clearCalls(kObjects + object);
    }

    // Has to name each device and drive added in the constructor: one that is left out would be
    // neither watched nor cleared, and a call on it would go unnoticed.
    const QStringList kEveryObject{QStringLiteral("block_devices/nvme0n1p1"), QStringLiteral("block_devices/nvme0n1p2"),
                                   QStringLiteral("block_devices/sdb1"),      QStringLiteral("block_devices/sdc1"),
                                   QStringLiteral("drives/System"),           QStringLiteral("drives/Data"),
                                   QStringLiteral("drives/Stick")};

    Sandbox sandbox;
    PrivateBus bus;
    DBusMock udisks;
    QList<VolumeRef> records;
};

using MakeOperation = std::function<std::unique_ptr<VolumeOperation>(const VolumeRef&, const QList<VolumeRef>&)>;

// One kind of operation in a form a loop can use: how to make it for any volume, and the calls a
// permitted run is expected to leave behind.
struct Act {
    const char* name;
    MakeOperation make;
    // What an allowed run reaches, on the volume's block object then its drive.
    QStringList reaches;
};

// The acts that take something away from a volume or from its user. Mounting is left out because
// it is not refused, and has a test of its own.
QList<Act> everyAct()
{
    return {
        {"erase",
         [](const VolumeRef& record, const QList<VolumeRef>& all) {
             auto erase = std::make_unique<EraseVolume>(record, all);
             // The name and type have to be chosen before the erase is run; the other operations
             // get what they need when they are made.
             erase->choose(QStringLiteral("NEW"), QStringLiteral("ExFAT"));
             return std::unique_ptr<VolumeOperation>(std::move(erase));
         },
         {QStringLiteral("Unmount"), QStringLiteral("Format")}},
        {"rename",
         [](const VolumeRef& record, const QList<VolumeRef>& all) {
             return std::unique_ptr<VolumeOperation>(std::make_unique<RenameVolume>(record, all, QStringLiteral("NEWNAME")));
         },
         {QStringLiteral("SetLabel")}},
        {"eject",
         [](const VolumeRef& record, const QList<VolumeRef>& all) {
             return std::unique_ptr<VolumeOperation>(std::make_unique<EjectVolume>(record, all));
         },
         {QStringLiteral("Unmount"), QStringLiteral("Eject"), QStringLiteral("PowerOff")}},
        {"unmount",
         [](const VolumeRef& record, const QList<VolumeRef>& all) {
             return std::unique_ptr<VolumeOperation>(std::make_unique<MountVolume>(record, all, MountVolume::Direction::Unmount));
         },
         {QStringLiteral("Unmount")}},
    };
}

TEST(VolumeOperationsTest, TheRunningSystemsDiskIsRefusedAndNothingReachesIt)
{
    struct Case {
        const char* what;
        const char* path;
        const char* drive;
        bool refused;
    };
    // The second case matters most: /srv does not hold the system itself but shares its disk. The
    // last two show that being built in is no reason to refuse.
    const Case cases[] = {
        {"the running system's volume", "nvme0n1p1", "System", true},
        {"another volume of the system disk", "nvme0n1p2", "System", true},
        {"a volume of another built-in disk", "sdb1", "Data", false},
        {"an external volume", "sdc1", "Stick", false},
    };
    for (const Act& act : everyAct()) {
        // A desktop of its own for each act: an unmount stays done.
        Desktop desktop;
        ASSERT_TRUE(desktop.udisks.isRunning());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(act.name) + " on " + c.what);
            const QString path = QLatin1String(c.path);
            const QString drive = QLatin1String(c.drive);
            const std::unique_ptr<VolumeOperation> operation = act.make(desktop.record(path), desktop.records);
            // Drops the calls left by the case before, so that what is counted below belongs to
            // this operation alone.
            desktop.clearCalls();
            // Connected before the run, because runHere does the work within the call. The signal
            // has to come exactly once, for a refused run as well.
            QSignalSpy finished(operation.get(), &Operation::finished);
            const OperationOutcome outcome = operation->runHere();
            EXPECT_EQ(finished.count(), 1);
            EXPECT_EQ(outcome.refused(), c.refused) << qPrintable(outcome.refusal.message());
            if (c.refused) {
                // The eject of /srv would have unmounted "/" on the same drive.
                EXPECT_EQ(outcome.refusal.message().toStdString(), (path + QStringLiteral(" holds the running system; nothing was done")).toStdString());
                EXPECT_TRUE(outcome.items.isEmpty());
                // Looks at every known object and not just the volume's own, since an operation
                // could do harm through the drive or a neighbour.
                EXPECT_EQ(desktop.reachedAnything().join(QStringLiteral(", ")).toStdString(), "");
            } else {
                EXPECT_TRUE(outcome.succeeded());
                EXPECT_EQ(desktop.reached(path, drive).join(QLatin1Char(' ')).toStdString(), act.reaches.join(QLatin1Char(' ')).toStdString());
            }
        }
    }
}

TEST(VolumeOperationsTest, MountingIsNeverRefusedAndEachOutcomeNamesTheVolume)
{
    Desktop desktop;
    ASSERT_TRUE(desktop.udisks.isRunning());
    // The system's own volume may be mounted again: nothing goes away.
    for (const QString& path : {QStringLiteral("nvme0n1p1"), QStringLiteral("sdc1")}) {
        SCOPED_TRACE(path.toStdString());
        // Both volumes are mounted already, and mounting them again still counts as done.
        MountVolume mount(desktop.record(path), desktop.records, MountVolume::Direction::Mount);
        EXPECT_TRUE(mount.canRun().ok());
        const OperationOutcome outcome = mount.runHere();
        ASSERT_EQ(outcome.items.size(), 1);
        EXPECT_TRUE(outcome.items[0].done);
        EXPECT_EQ(outcome.items[0].item, desktop.record(path)->volumeName);
    }

    // The rename tells the name the volume has now: FAT names are upper case.
    const VolumeRef stick = desktop.record(QStringLiteral("sdc1"));
    // Set by hand because the rule for names depends on the type: as FAT32, "photos" has to come
    // back as "PHOTOS".
    stick->volumeType = QStringLiteral("MS-DOS FAT32");
    const OperationOutcome renamed = RenameVolume(stick, desktop.records, QStringLiteral("photos")).runHere();
    ASSERT_EQ(renamed.items.size(), 1);
    EXPECT_EQ(renamed.items[0].detail, QStringLiteral("PHOTOS"));

    // A failure is the service's reason, on the one volume.
    desktop.udisks.call(kObjects.chopped(1), QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("FailNext"),
                        {QStringLiteral("PowerOff"), QStringLiteral("Device is busy")});
    const OperationOutcome ejected = EjectVolume(stick, desktop.records).runHere();
    EXPECT_FALSE(ejected.refused());
    ASSERT_EQ(ejected.stayed().size(), 1);
    // The record was loaded before the rename and still says STICK: an outcome takes the name from
    // the record it was given.
    EXPECT_EQ(ejected.stayed()[0].item, QStringLiteral("STICK"));
    EXPECT_EQ(ejected.stayed()[0].reason, QStringLiteral("Device is busy"));

    // Blank names are refused before anything else, even on the system disk.
    for (const QString& path : {QStringLiteral("nvme0n1p1"), QStringLiteral("sdc1")}) {
        // For the system volume two refusals would apply. Expecting the blank name in both cases
        // fixes which one is checked first.
        RenameVolume blank(desktop.record(path), desktop.records, QStringLiteral(" "));
        EXPECT_TRUE(blank.nameIsBlank());
        EXPECT_EQ(blank.canRun().message(), QStringLiteral("the new name is blank"));
    }
}

TEST(VolumeOperationsTest, TheCommandLineRefusesAsTheOperationDoes)
{
    Desktop desktop;
    ASSERT_TRUE(desktop.udisks.isRunning());
    const QStringList commands[] = {
        {QStringLiteral("format"), QStringLiteral("nvme0n1p2"), QStringLiteral("ExFAT"), QStringLiteral("NEW"), QStringLiteral("--yes")},
        {QStringLiteral("rename"), QStringLiteral("nvme0n1p2"), QStringLiteral("NEWNAME")},
        {QStringLiteral("eject"), QStringLiteral("nvme0n1p2")},
        {QStringLiteral("unmount"), QStringLiteral("nvme0n1p2")},
    };
    // One refusal is the expected text for all four commands, so it must not depend on which
    // operation was asked for. An erase that has not been given a name or type can already be
    // asked whether it may run.
    const Result refusal = EraseVolume(desktop.record(QStringLiteral("nvme0n1p2")), desktop.records).canRun();
    ASSERT_FALSE(refusal.ok());
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(QLatin1Char(' ')).toStdString());
        desktop.clearCalls();
        const ZelvornRun run = runZelvorn(QStringList{QStringLiteral("disk")} + command);
        // Status 1 means that the command was understood but refused; a mistake in the command
        // itself gives 2, as the blank name below does.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.toStdString(), (QStringLiteral("zelvorn: ") + refusal.message() + QLatin1Char('\n')).toStdString());
        EXPECT_EQ(desktop.reachedAnything().join(QStringLiteral(", ")).toStdString(), "");
    }
    // A blank name is a mistake in the command, whatever the volume.
    const ZelvornRun blank = runZelvorn({QStringLiteral("disk"), QStringLiteral("rename"), QStringLiteral("sdc1"), QStringLiteral(" ")});
    EXPECT_EQ(blank.status, 2);
    // The usage text follows because the command has to be typed differently. The refusals above
    // are compared as whole texts and so come without it.
    EXPECT_TRUE(blank.err.startsWith(QStringLiteral("zelvorn: the new name is blank\nusage:"))) << blank.err.toStdString();
}

} // namespace

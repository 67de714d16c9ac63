/*
 * Runs the program's disk commands against simulated machines and checks the exit status together
 * with every recorded call that a command made to the watched devices. On Linux the machine is a
 * canned lsblk answer plus a UDisks2 mock on a private bus; on macOS it is a canned diskutil. Each
 * setup is installed first, then the listing is compared, then the steps run one by one. Recorded
 * calls are cleared before each step, so a step answers only for what it did itself. Both
 * platforms share the step type, the listing helper and the steps for refused devices.
 */
#include "DiskFixtures.h"

#include "support/DBusMock.h"
#include "support/Fixtures.h"
#include "support/RunZelvorn.h"
#include "support/Sandbox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <gtest/gtest.h>

// Volumes that look alike, as a new user has them: two sticks written from
// one image, two volumes with one label, an unlabelled volume beside one
// labelled "Untitled", an ISO on a loop device, a RAID1 root. Each command
// must reach the device that was named and nothing else.
namespace {

// One command and everything it reached: object → methods on Linux (block
// objects by kernel name, drives by their own name), or the diskutil lines
// other than the listing's on macOS.
struct Step {
    // Linux steps fill reached and macOS steps fill lines. A step with both empty expects that
    // nothing was touched, which is why the refused steps can serve both platforms.
    QStringList command;
    int status;
    QMap<QString, QStringList> reached;
    QList<QStringList> lines;
};

// Readable in a failure message.
std::string text(const QMap<QString, QStringList>& reached)
{
    // The map iterates in key order, so the order in which objects were visited does not matter,
    // while the methods of one object keep their call order. Ejecting sdb1 reads "StickB: Eject
    // PowerOff; sdb1: Unmount", as capitals sort first.
    QStringList parts;
    for (auto it = reached.begin(); it != reached.end(); ++it)
        parts << it.key() + QStringLiteral(": ") + it.value().join(QLatin1Char(' '));
    return parts.join(QStringLiteral("; ")).toStdString();
}

// The order of the lines is kept, so a query that must come before a change is checked as such.
std::string text(const QList<QStringList>& lines)
{
    QStringList parts;
    for (const QStringList& line : lines)
        parts << line.join(QLatin1Char(' '));
    return parts.join(QStringLiteral("; ")).toStdString();
}

// Gives one "identifier name" row per volume, in the order printed. Output that is not a JSON
// array yields no rows, so the caller's comparison fails as well. The check on the status is an
// EXPECT because gtest's fatal ASSERT macros can only be used in functions returning void.
QStringList listedVolumes()
{
    const ZelvornRun run = runZelvorn({QStringLiteral("disks"), QStringLiteral("--json")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    QStringList rows;
    for (const QJsonValue& volume : QJsonDocument::fromJson(run.out.toUtf8()).array())
        rows << volume[QStringLiteral("volumePath")].toString() + QLatin1Char(' ') + volume[QStringLiteral("volumeName")].toString();
    return rows;
}

// --- Linux: lsblk and UDisks2 ---

const QString kObjects = QStringLiteral("/org/freedesktop/UDisks2/");

// The drive has a name of its own, separate from the kernel name, so that calls on the drive and
// on the block device can be told apart in the result.
struct MockDevice {
    QString name;
    QString drive;
    QString mountPoint;
};

// The disks feed lsblk and the devices feed the mock, and nothing links the two: names and mount
// points have to be kept equal by hand. Calls are collected only for the entries in devices.
struct LinuxSetUp {
    const char* what;
    QList<LsblkDevice> disks;
    QList<MockDevice> devices;
    QStringList listed;
    QList<Step> steps;
};

// The root partition has no label, and the expected listings show it under the system name
// instead.
LsblkDevice internalDisk()
{
    LsblkDevice disk{QStringLiteral("nvme0n1"), QStringLiteral("disk")};
    disk.pttype = QStringLiteral("gpt");
    disk.tran = QStringLiteral("nvme");
    disk.children = {{QStringLiteral("nvme0n1p1"), QStringLiteral("part"), QStringLiteral("ext4"), {}, QStringLiteral("e1"), {}, QStringLiteral("/")}};
    return disk;
}

// The value 0d5e2a6f-01 is the same for every stick, so two sticks agree in it even when their
// labels and UUIDs differ. A stick with a null label is expected to be listed by its model, "Flash
// Disk".
LsblkDevice stick(const QString& disk, const QString& label, const QString& uuid, const QString& mountPoint)
{
    LsblkDevice whole{disk, QStringLiteral("disk")};
    whole.removable = true;
    whole.tran = QStringLiteral("usb");
    whole.model = QStringLiteral("Flash Disk");
    whole.pttype = QStringLiteral("dos");
    whole.children = {{disk + QStringLiteral("1"), QStringLiteral("part"), QStringLiteral("vfat"), label, uuid, QStringLiteral("0d5e2a6f-01"),
                       mountPoint}};
    return whole;
}

// An array appears in lsblk below each of its members, so two such disks bring in md0 twice. The
// expected listing has it once, without the member partitions or the one mounted at /boot/efi.
LsblkDevice raidMember(const QString& disk)
{
    LsblkDevice whole{disk, QStringLiteral("disk")};
    whole.pttype = QStringLiteral("gpt");
    whole.tran = QStringLiteral("sata");
    LsblkDevice member{disk + QStringLiteral("2"), QStringLiteral("part"), QStringLiteral("linux_raid_member"), QStringLiteral("host:0")};
    member.children = {{QStringLiteral("md0"), QStringLiteral("raid1"), QStringLiteral("ext4"), {}, QStringLiteral("3f1c"), {}, QStringLiteral("/")}};
    whole.children = {{disk + QStringLiteral("1"), QStringLiteral("part"), QStringLiteral("vfat"), {}, {}, {}, QStringLiteral("/boot/efi")}, member};
    return whole;
}

// The five acts on one device, and a UUID that two listed volumes share.
QList<Step> everyActOn(const QString& device, const QString& drive, const QString& sharedUuid = {})
{
    // Splits at single spaces, so no argument written this way may contain one.
    const auto words = [](const char* line) { return QString::fromLatin1(line).split(QLatin1Char(' ')); };
    // Ejecting spans two objects: the block device is unmounted, then its drive is ejected and
    // powered off. A call on the other stick's drive would show up under that drive's name.
    QList<Step> steps{
        {words("disk rename X NEWNAME"), 0, {{device, {QStringLiteral("SetLabel")}}}, {}},
        // Mounted, so let go of first.
        {words("disk format X ExFAT NEW --yes"), 0, {{device, {QStringLiteral("Unmount"), QStringLiteral("Format")}}}, {}},
        {words("disk mount X"), 0, {{device, {QStringLiteral("Mount")}}}, {}},
        {words("disk eject X"), 0,
         {{device, {QStringLiteral("Unmount")}}, {drive, {QStringLiteral("Eject"), QStringLiteral("PowerOff")}}}, {}},
        {words("disk unmount X"), 0, {{device, {QStringLiteral("Unmount")}}}, {}},
    };
    // The replacement works on substrings of every argument and respects case. It leaves "ExFAT"
    // alone because its x is small; a capital X in any other word would be replaced too.
    for (Step& step : steps)
        step.command.replaceInStrings(QStringLiteral("X"), device);
    // A UUID carried by two volumes names neither of them, so the command must fail without a
    // single call rather than take the first match.
    if (!sharedUuid.isEmpty())
        steps << Step{{QStringLiteral("disk"), QStringLiteral("eject"), sharedUuid}, 1, {}, {}};
    return steps;
}

QList<Step> refusedOn(const QString& device)
{
    // Each act must end with status 1 and no call at all. Mounting is not among them; the loop
    // device setup adds it separately.
    QList<Step> steps;
    for (const QStringList& act : {QStringList{QStringLiteral("format"), device, QStringLiteral("ExFAT"), QStringLiteral("NEW"), QStringLiteral("--yes")},
                                   QStringList{QStringLiteral("rename"), device, QStringLiteral("NEWNAME")},
                                   QStringList{QStringLiteral("unmount"), device}, QStringList{QStringLiteral("eject"), device}})
        steps << Step{QStringList{QStringLiteral("disk")} + act, 1, {}, {}};
    return steps;
}

TEST(TwinVolumesTest, LinuxCommandsReachTheNamedBlockObject)
{
    const QString iso = QStringLiteral("/media/ana/Ubuntu 24.04 LTS amd64");
    // The image is labelled and mounted much like a stick, so only its being a loop device and an
    // ISO file system sets it apart. It must be missing from the listing and refused even when
    // named by its exact identifier.
    LsblkDevice loop{QStringLiteral("loop0"), QStringLiteral("loop"), QStringLiteral("iso9660"), QStringLiteral("Ubuntu 24.04 LTS amd64"),
                     QStringLiteral("2024-04-24-11-29-17-00"), {}, iso};

    // In the first setup the steps aim at the second stick: a lookup by label or UUID that took
    // the first match would reach sda1 and show up as a wrong key. The remaining twin setups aim
    // at the first stick, which catches a lookup that lets the last match win. The loop and RAID
    // setups also act on an ordinary stick, to show that refusing one device does not block the
    // others.
    QList<LinuxSetUp> setUps{
        {"two sticks written from one image",
         {internalDisk(), stick(QStringLiteral("sda"), QStringLiteral("UBUNTU 24_0"), QStringLiteral("7A3B-1C2D"), QStringLiteral("/media/ana/UBUNTU 24_0")),
          stick(QStringLiteral("sdb"), QStringLiteral("UBUNTU 24_0"), QStringLiteral("7A3B-1C2D"), QStringLiteral("/media/ana/UBUNTU 24_01"))},
         {{QStringLiteral("sda1"), QStringLiteral("StickA"), QStringLiteral("/media/ana/UBUNTU 24_0")},
          {QStringLiteral("sdb1"), QStringLiteral("StickB"), QStringLiteral("/media/ana/UBUNTU 24_01")}},
         {QStringLiteral("nvme0n1p1 系统"), QStringLiteral("sda1 UBUNTU 24_0"), QStringLiteral("sdb1 UBUNTU 24_0")},
         everyActOn(QStringLiteral("sdb1"), QStringLiteral("StickB"), QStringLiteral("7A3B-1C2D"))},
        {"two volumes with one label",
         {stick(QStringLiteral("sda"), QStringLiteral("BACKUP"), QStringLiteral("1111-AAAA"), QStringLiteral("/media/ana/BACKUP")),
          stick(QStringLiteral("sdb"), QStringLiteral("BACKUP"), QStringLiteral("2222-BBBB"), QStringLiteral("/media/ana/BACKUP1"))},
         {{QStringLiteral("sda1"), QStringLiteral("StickA"), QStringLiteral("/media/ana/BACKUP")},
          {QStringLiteral("sdb1"), QStringLiteral("StickB"), QStringLiteral("/media/ana/BACKUP1")}},
         {QStringLiteral("sda1 BACKUP"), QStringLiteral("sdb1 BACKUP")},
         everyActOn(QStringLiteral("sda1"), QStringLiteral("StickA"))},
        {"an unlabelled volume beside one labelled Untitled",
         {stick(QStringLiteral("sda"), QString(), QStringLiteral("1111-AAAA"), QStringLiteral("/media/ana/1111-AAAA")),
          stick(QStringLiteral("sdb"), QStringLiteral("Untitled"), QStringLiteral("2222-BBBB"), QStringLiteral("/media/ana/Untitled"))},
         {{QStringLiteral("sda1"), QStringLiteral("StickA"), QStringLiteral("/media/ana/1111-AAAA")},
          {QStringLiteral("sdb1"), QStringLiteral("StickB"), QStringLiteral("/media/ana/Untitled")}},
         {QStringLiteral("sda1 Flash Disk"), QStringLiteral("sdb1 Untitled")},
         everyActOn(QStringLiteral("sda1"), QStringLiteral("StickA"))},
        {"an ISO on a loop device",
         {internalDisk(), loop, stick(QStringLiteral("sda"), QStringLiteral("KINGSTON"), QStringLiteral("1111-AAAA"), QStringLiteral("/media/ana/KINGSTON"))},
         {{QStringLiteral("loop0"), QStringLiteral("Loop"), iso}, {QStringLiteral("sda1"), QStringLiteral("StickA"), QStringLiteral("/media/ana/KINGSTON")}},
         {QStringLiteral("nvme0n1p1 系统"), QStringLiteral("sda1 KINGSTON")},
         refusedOn(QStringLiteral("loop0")) << Step{{QStringLiteral("disk"), QStringLiteral("mount"), QStringLiteral("loop0")}, 1, {}, {}}
                                            << Step{{QStringLiteral("disk"), QStringLiteral("rename"), QStringLiteral("sda1"), QStringLiteral("NEWNAME")},
                                                    0, {{QStringLiteral("sda1"), {QStringLiteral("SetLabel")}}}, {}}},
        {"a RAID1 root",
         {raidMember(QStringLiteral("sda")), raidMember(QStringLiteral("sdb")),
          stick(QStringLiteral("sdc"), QStringLiteral("KINGSTON"), QStringLiteral("1111-AAAA"), QStringLiteral("/media/ana/KINGSTON"))},
         {{QStringLiteral("md0"), QStringLiteral("Array"), QStringLiteral("/")}, {QStringLiteral("sdc1"), QStringLiteral("StickC"), QStringLiteral("/media/ana/KINGSTON")}},
         {QStringLiteral("md0 系统"), QStringLiteral("sdc1 KINGSTON")},
         refusedOn(QStringLiteral("md0")) << everyActOn(QStringLiteral("sdc1"), QStringLiteral("StickC"))},
    };

    for (const LinuxSetUp& setUp : setUps) {
        SCOPED_TRACE(setUp.what);
        // Everything is built anew for each setup, so no device or call carries over. The mock
        // uses the bus and the bus uses the sandbox; declared in this order, they are destroyed in
        // reverse.
        Sandbox sandbox;
        PrivateBus bus(sandbox, PrivateBus::Kind::System);
        DBusMock udisks(bus, fixturePath(QStringLiteral("../disk/udisks2.py")));
        // Without the mock every later result would be meaningless, so this ends the whole test
        // and not just the one setup.
        ASSERT_TRUE(udisks.isRunning());
        answerLsblk(sandbox, setUp.disks);
        QStringList objects;
        for (const MockDevice& device : setUp.devices) {
            // The trailing slash is cut off because a D-Bus object path may not end in one, while
            // the prefix needs it for joining.
            udisks.call(kObjects.chopped(1), QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("AddDevice"),
                        {device.name, device.drive, device.mountPoint, true});
            objects << QStringLiteral("block_devices/") + device.name << QStringLiteral("drives/") + device.drive;
        }
        // Compared before the first step, so the listing describes the machine as it was set up.
        EXPECT_EQ(listedVolumes(), setUp.listed);

        for (const Step& step : setUp.steps) {
            SCOPED_TRACE(step.command.join(QLatin1Char(' ')).toStdString());
            // The listing and earlier steps may have left calls behind, on drives as well as block
            // devices, so every watched object is cleared.
            for (const QString& object : objects)
                udisks.clearCalls(kObjects + object);
            const ZelvornRun run = runZelvorn(step.command);
            EXPECT_EQ(run.status, step.status) << run.err.toStdString();
            QMap<QString, QStringList> reached;
            for (const QString& object : objects) {
                QStringList methods;
                for (const DBusMock::Call& call : udisks.calls(kObjects + object))
                    methods << call.method;
                // Untouched objects stay out of the map, which makes a refused command compare
                // equal to an empty one. The key is the last part of the path, drives/StickB
                // becoming StickB, so a drive must not be named like a block device: the later
                // insert would replace the earlier one.
                if (!methods.isEmpty())
                    reached.insert(object.section(QLatin1Char('/'), -1), methods);
            }
            // The whole map is compared, so an additional method or a call on the neighbouring
            // stick fails the step just as a missing call does.
            EXPECT_EQ(text(reached), text(step.reached));
        }
    }
}

// --- macOS: diskutil ---

struct MacVolume {
    // The helpers fill these fields by position, so their order matters. What is left out
    // describes an ejectable FAT volume on USB.
    QString id{};
    QString name{}; // null: no name at all
    QString mountPoint{};
    bool ejectable = true;
    QString uuid{};
    QString fileSystem = QStringLiteral("MS-DOS FAT32");
    QString bus = QStringLiteral("USB");
    QString content = QStringLiteral("DOS_FAT_32");
};

// The key under which the volumes are reported varies: partitions by default, APFSVolumes for the
// internal disk.
struct MacDisk {
    QString id{};
    QList<MacVolume> volumes{};
    QString content = QStringLiteral("FDisk_partition_scheme");
    QString volumesKey = QStringLiteral("Partitions");
    // The whole disk's own file system (a RAID set), none for a partitioned disk.
    std::optional<MacVolume> itself{};
};

// Builds the answer to an information query for one volume. A value the volume lacks is left out
// as a key instead of being sent empty, as happens for the file system of a RAID member.
QVariantMap macInformation(const MacVolume& volume, const QString& parent)
{
    QVariantMap information{
        {QStringLiteral("DeviceIdentifier"), volume.id},      {QStringLiteral("DeviceNode"), QStringLiteral("/dev/") + volume.id},
        {QStringLiteral("ParentWholeDisk"), parent},          {QStringLiteral("MountPoint"), volume.mountPoint},
        {QStringLiteral("Ejectable"), volume.ejectable},      {QStringLiteral("Writable"), true},
        {QStringLiteral("TotalSize"), quint64(16'000'000'000)}, {QStringLiteral("FreeSpace"), quint64(8'000'000'000)},
        {QStringLiteral("Content"), volume.content},          {QStringLiteral("BusProtocol"), volume.bus},
        {QStringLiteral("MediaName"), QStringLiteral("Flash Disk")},
    };
    if (!volume.fileSystem.isEmpty())
        information.insert(QStringLiteral("FilesystemName"), volume.fileSystem);
    // Only a null name drops the key; an empty one is still written, so the two cases reach the
    // program differently.
    if (!volume.name.isNull())
        information.insert(QStringLiteral("VolumeName"), volume.name);
    // Both keys carry the same value, so sticks sharing a UUID are alike whichever one is read.
    if (!volume.uuid.isEmpty()) {
        information.insert(QStringLiteral("DiskUUID"), volume.uuid);
        information.insert(QStringLiteral("VolumeUUID"), volume.uuid);
    }
    return information;
}

// Each volume is described twice: briefly inside its disk's entry in the listing, and in full
// under its own identifier. Both come from the same record, so they cannot disagree.
void answerMac(Sandbox& sandbox, const QList<MacDisk>& disks)
{
    QVariantList all;
    QVariantMap informationById;
    for (const MacDisk& disk : disks) {
        QVariantMap entry{{QStringLiteral("DeviceIdentifier"), disk.id}, {QStringLiteral("Content"), disk.content}};
        QVariantList volumes;
        for (const MacVolume& volume : disk.volumes) {
            volumes << QVariantMap{{QStringLiteral("DeviceIdentifier"), volume.id},
                                   {QStringLiteral("Content"), volume.content},
                                   {QStringLiteral("MountPoint"), volume.mountPoint}};
            informationById.insert(volume.id, macInformation(volume, disk.id));
        }
        // A disk without volumes gets no such key at all, as with the RAID set.
        if (!volumes.isEmpty())
            entry.insert(disk.volumesKey, volumes);
        // A file system directly on the whole disk is filed under the disk's identifier and names
        // that same disk as its parent.
        if (disk.itself)
            informationById.insert(disk.id, macInformation(*disk.itself, disk.id));
        all << entry;
    }
    answerDiskutil(sandbox, {{QStringLiteral("AllDisksAndPartitions"), all}}, informationById);
}

MacDisk macStick(const QString& disk, const QString& name, const QString& uuid, const QString& mountPoint)
{
    return {disk, {{disk + QStringLiteral("s1"), name, mountPoint, true, uuid}}};
}

MacDisk macInternal()
{
    MacVolume system{QStringLiteral("disk1s1"), QStringLiteral("Macintosh HD"), QStringLiteral("/"), false, QStringLiteral("A1"),
                     QStringLiteral("APFS"), QStringLiteral("PCI-Express"), QStringLiteral("41504653-0000-11AA-AA11-00306543ECAC")};
    // The copy keeps the file system, bus, content and the non-ejectable flag, so the two volumes
    // differ only in identifier, name, mount point and UUID. Only the system volume is expected in
    // the listing.
    MacVolume data = system;
    data.id = QStringLiteral("disk1s2");
    data.name = QStringLiteral("Data");
    data.mountPoint = QStringLiteral("/System/Volumes/Data");
    data.uuid = QStringLiteral("D1");
    return {QStringLiteral("disk1"), {system, data}, QString(QLatin1String("")), QStringLiteral("APFSVolumes")};
}

struct MacSetUp {
    const char* what;
    QList<MacDisk> disks;
    QStringList listed;
    QList<Step> steps;
};

QList<Step> everyMacActOn(const QString& device, const QString& sharedUuid = {})
{
    // Renaming and formatting first ask about the volume by its bare identifier. The filter in the
    // test below keeps this query because it lacks the /dev/ prefix that marks the listing's own.
    const QStringList typeQuery{QStringLiteral("info"), QStringLiteral("-plist"), device};
    // Formatting and ejecting take one changing line each here, with no unmount before it as on
    // Linux. Every line must end in, or name, the bare identifier and never the label, which a
    // twin could share.
    QList<Step> steps{
        {{QStringLiteral("disk"), QStringLiteral("rename"), device, QStringLiteral("NEWNAME")}, 0, {},
         {typeQuery, {QStringLiteral("rename"), device, QStringLiteral("NEWNAME")}}},
        {{QStringLiteral("disk"), QStringLiteral("format"), device, QStringLiteral("ExFAT"), QStringLiteral("NEW"), QStringLiteral("--yes")}, 0, {},
         {typeQuery, {QStringLiteral("eraseVolume"), QStringLiteral("ExFAT"), QStringLiteral("NEW"), device}}},
        {{QStringLiteral("disk"), QStringLiteral("mount"), device}, 0, {}, {{QStringLiteral("mount"), device}}},
        {{QStringLiteral("disk"), QStringLiteral("eject"), device}, 0, {}, {{QStringLiteral("eject"), device}}},
        {{QStringLiteral("disk"), QStringLiteral("unmount"), device}, 0, {}, {{QStringLiteral("unmount"), device}}},
    };
    if (!sharedUuid.isEmpty())
        steps << Step{{QStringLiteral("disk"), QStringLiteral("eject"), sharedUuid}, 1, {}, {}};
    return steps;
}

TEST(TwinVolumesTest, MacCommandsNameTheDeviceIdentifier)
{
    MacDisk image{QStringLiteral("disk6"),
                  {{QStringLiteral("disk6s1"), QStringLiteral("Ubuntu 24.04 LTS amd64"), QStringLiteral("/Volumes/Ubuntu 24.04 LTS amd64"), false, {},
                    QStringLiteral("ISO Rockridge"), QStringLiteral("Disk Image"), QStringLiteral("Apple_ISO")}}};
    // Unlike on Linux, the array is not nested below its members. They appear as plain partitioned
    // disks, and the set is an entry of its own.
    const auto raidMember = [](const QString& disk) {
        return MacDisk{disk,
                       {{disk + QStringLiteral("s1"), QStringLiteral("EFI"), {}, false, {}, QStringLiteral("MS-DOS FAT32"), QStringLiteral("SATA"),
                         QStringLiteral("EFI")},
                        {disk + QStringLiteral("s2"), {}, {}, false, {}, {}, QStringLiteral("SATA"), QStringLiteral("Apple_RAID")}},
                       QStringLiteral("GUID_partition_scheme")};
    };
    // The set has no partitions; its file system lies on disk4 itself, so the listing must show
    // the whole disk as a volume.
    MacDisk raidSet{QStringLiteral("disk4"), {}, QString(QLatin1String(""))};
    raidSet.itself = MacVolume{QStringLiteral("disk4"), QStringLiteral("Macintosh HD"), QStringLiteral("/"), false, QStringLiteral("R1"),
                               QStringLiteral("Journaled HFS+"), QStringLiteral("SATA"), QString(QLatin1String(""))};

    // In the Data setup only one listed row bears the name, yet renaming by name must fail with
    // status 1 because the unlisted disk1s2 bears it too. Renaming by the identifier disk4s2 goes
    // through. The stick without a label is listed by its media name, "Flash Disk", beside the one
    // really called Untitled.
    QList<MacSetUp> setUps{
        {"two sticks written from one image",
         {macInternal(), macStick(QStringLiteral("disk4"), QStringLiteral("UBUNTU 24_0"), QStringLiteral("U-1"), QStringLiteral("/Volumes/UBUNTU 24_0")),
          macStick(QStringLiteral("disk5"), QStringLiteral("UBUNTU 24_0"), QStringLiteral("U-1"), QStringLiteral("/Volumes/UBUNTU 24_0 1"))},
         {QStringLiteral("disk1s1 Macintosh HD"), QStringLiteral("disk4s1 UBUNTU 24_0"), QStringLiteral("disk5s1 UBUNTU 24_0")},
         everyMacActOn(QStringLiteral("disk5s1"), QStringLiteral("U-1"))},
        // The internal Data volume is not listed, yet shares the name.
        {"an external volume named like the system's Data volume",
         {macInternal(), {QStringLiteral("disk4"),
                          {{QStringLiteral("disk4s2"), QStringLiteral("Data"), QStringLiteral("/Volumes/Data"), true, QStringLiteral("E-2")}}}},
         {QStringLiteral("disk1s1 Macintosh HD"), QStringLiteral("disk4s2 Data")},
         {{{QStringLiteral("disk"), QStringLiteral("rename"), QStringLiteral("disk4s2"), QStringLiteral("BACKUP")}, 0, {},
           {{QStringLiteral("info"), QStringLiteral("-plist"), QStringLiteral("disk4s2")},
            {QStringLiteral("rename"), QStringLiteral("disk4s2"), QStringLiteral("BACKUP")}}},
          {{QStringLiteral("disk"), QStringLiteral("rename"), QStringLiteral("Data"), QStringLiteral("BACKUP")}, 1, {}, {}}}},
        {"an unlabelled volume beside one labelled Untitled",
         {macStick(QStringLiteral("disk4"), QString(QLatin1String("")), QStringLiteral("U-1"), QStringLiteral("/Volumes/NO NAME")),
          macStick(QStringLiteral("disk5"), QStringLiteral("Untitled"), QStringLiteral("U-2"), QStringLiteral("/Volumes/Untitled"))},
         {QStringLiteral("disk4s1 Flash Disk"), QStringLiteral("disk5s1 Untitled")},
         everyMacActOn(QStringLiteral("disk4s1"))},
        {"a mounted ISO image",
         {macInternal(), image},
         {QStringLiteral("disk1s1 Macintosh HD")},
         refusedOn(QStringLiteral("disk6s1"))},
        {"a RAID1 root",
         {raidMember(QStringLiteral("disk2")), raidMember(QStringLiteral("disk3")), raidSet,
          macStick(QStringLiteral("disk5"), QStringLiteral("KINGSTON"), QStringLiteral("K-1"), QStringLiteral("/Volumes/KINGSTON"))},
         {QStringLiteral("disk4 Macintosh HD"), QStringLiteral("disk5s1 KINGSTON")},
         refusedOn(QStringLiteral("disk4")) << everyMacActOn(QStringLiteral("disk5s1"))},
    };

    for (const MacSetUp& setUp : setUps) {
        SCOPED_TRACE(setUp.what);
        // The argument selects the simulated platform. No bus or mock is needed, as the sandbox
        // records the diskutil calls itself.
        Sandbox sandbox(QStringLiteral("macos"));
        answerMac(sandbox, setUp.disks);
        EXPECT_EQ(listedVolumes(), setUp.listed);
        for (const Step& step : setUp.steps) {
            SCOPED_TRACE(step.command.join(QLatin1Char(' ')).toStdString());
            // Drops the calls of the listing above and of the step before, so only this command's
            // calls remain.
            sandbox.clearCalls();
            const ZelvornRun run = runZelvorn(step.command);
            EXPECT_EQ(run.status, step.status) << run.err.toStdString();
            // What the command did beyond listing the volumes.
            QList<QStringList> lines;
            for (const QStringList& call : sandbox.callsOf(QStringLiteral("diskutil"))) {
                // A command may list the volumes before acting, and those reads are not its
                // effect. "info -plist /dev/disk5s1" is dropped, while "info -plist disk5s1" is
                // kept as the type query. value() gives an empty string past the end, so calls
                // with fewer arguments do no harm here.
                const bool listing = call.value(0) == QLatin1String("list")
                                     || (call.value(0) == QLatin1String("info") && call.value(2).startsWith(QLatin1String("/dev/")));
                if (!listing)
                    lines << call;
            }
            EXPECT_EQ(text(lines), text(step.lines));
        }
    }
}

} // namespace

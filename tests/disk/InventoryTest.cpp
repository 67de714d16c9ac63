/*
 * Checks which volumes CVolumeMgr lists and how it describes them, for macOS through diskutil and
 * for Linux through lsblk. A test fills a Sandbox with answers, enumerates, and compares the
 * volume paths in order or looks one description up by its path. Whole captured machines show the
 * rules working together, while disks built from dictionaries change one property at a time. The
 * call logs are checked as well, because the number and choice of tool runs is part of the
 * expected behaviour. The one-second guard is state shared between CVolumeMgr objects, so most
 * tests go around it.
 */
#include "DiskFixtures.h"

#include "disk/CVolumeMgr.h"
#include "platform/DiskTool.h"
#include "platform/Platform.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

namespace {

// Bypasses the guard so that enumerations can follow each other at once. A failed enumeration
// comes back as an empty list here, so tests that must tell failure from an empty machine call
// enumDiskVolumesInfo() themselves.
QVariantList enumerate()
{
    return CVolumeMgr(CVolumeMgr::Guard::Bypass).enumDiskVolumesInfo().value_or(QVariantList{});
}

// Gives the first description with this path, or an empty map when the volume was not listed, so a
// missing volume shows up as failed value checks in the caller.
QVariantMap byPath(const QVariantList& descriptions, const QString& path)
{
    for (const QVariant& description : descriptions)
        if (description.toMap().value(QStringLiteral("volumePath")) == path)
            return description.toMap();
    return {};
}

// A partition entry of the disk list and its information dictionary.
struct Volume {
    // Used twice by enumerateDisk: as the DeviceIdentifier of the list entry and as the key of the
    // information answer, which keeps the two in step.
    QString id;
    // Extra properties of the list entry, for rules that decide before the device is asked about.
    // It may be empty, since the identifier is added later.
    QVariantMap list;
    QVariantMap info;
};

// The baseline that passes the skip rules when its name is not empty and its size is 0 or at least
// 30,000,000 bytes: mounted under /Volumes, built in, and not a disk image. Tests change single
// values of it, so a new default here can alter the outcome of many cases.
QVariantMap mountedVolume(const QString& id, const QString& name, quint64 size)
{
    return {{QStringLiteral("DeviceIdentifier"), id},       {QStringLiteral("VolumeName"), name},
            {QStringLiteral("MountPoint"), QStringLiteral("/Volumes/") + name},
            {QStringLiteral("TotalSize"), size},            {QStringLiteral("FreeSpace"), quint64(1000)},
            {QStringLiteral("FilesystemName"), QStringLiteral("ExFAT")}, {QStringLiteral("BusProtocol"), QStringLiteral("SATA")},
            {QStringLiteral("Ejectable"), false}};
}

// One disk of partitions built by the test.
QVariantList enumerateDisk(const QList<Volume>& volumes, const QString& key = QStringLiteral("Partitions"))
{
    Sandbox sandbox(QStringLiteral("macos"));
    QVariantList entries;
    QVariantMap infos;
    for (const Volume& volume : volumes) {
        QVariantMap entry = volume.list;
        entry.insert(QStringLiteral("DeviceIdentifier"), volume.id);
        entries << entry;
        infos.insert(volume.id, volume.info);
    }
    // The disk has a partition scheme as its content and adds no row of its own, so the size of
    // the result counts just the volumes passed in.
    const QVariantMap disk{{QStringLiteral("DeviceIdentifier"), QStringLiteral("disk7")},
                           {QStringLiteral("Content"), QStringLiteral("GUID_partition_scheme")},
                           {key, entries}};
    answerDiskutil(sandbox, {{QStringLiteral("AllDisksAndPartitions"), QVariantList{disk}}}, infos);
    return enumerate();
}

TEST(MacInventoryTest, WholeMacListsWhatAPersonManages)
{
    Sandbox sandbox(QStringLiteral("macos"));
    answerDiskutilFrom(sandbox, QStringLiteral("mac-macbook"));
    const QVariantList volumes = enumerate();
    // EFI and the APFS physical store are boot support; Data, Preboot (the
    // booter), the unmounted Recovery, VM and Update are the system's own;
    // disk4s1 is a mounted disk image. The unmounted card stays, being ejectable.
    EXPECT_EQ(volumePaths(volumes), (QStringList{QStringLiteral("disk1s5"), QStringLiteral("disk2s1"), QStringLiteral("disk2s2"),
                                                 QStringLiteral("disk3s1"), QStringLiteral("disk5s1")}));

    const QVariantMap system = byPath(volumes, QStringLiteral("disk1s5"));
    // The maps are compared whole, so an extra key fails the test as surely as a missing one.
    // Sizes appear twice, as an exact byte count in text and rounded in decimal units:
    // 213432492032 bytes divided by 1,000,000,000 gives "213.43 GB".
    const QVariantMap expected{
        {QStringLiteral("volumeName"), QStringLiteral("Macintosh HD")},
        {QStringLiteral("volumePath"), QStringLiteral("disk1s5")},
        // No free space of its own: the container's is shown.
        {QStringLiteral("FreeSpace"), QStringLiteral("213432492032")},
        {QStringLiteral("TotalSize"), QStringLiteral("494384795648")},
        {QStringLiteral("volumeFreeSize"), QStringLiteral("213.43 GB")},
        {QStringLiteral("volumeTotalSize"), QStringLiteral("494.38 GB")},
        {QStringLiteral("Writable"), false},
        {QStringLiteral("BusProtocol"), QStringLiteral("PCI-Express")},
        {QStringLiteral("Ejectable"), false},
        {QStringLiteral("FilesystemName"), QStringLiteral("APFS")},
        {QStringLiteral("DeviceNode"), QStringLiteral("/dev/disk1s5")},
        {QStringLiteral("MountPoint"), QStringLiteral("/")},
        {QStringLiteral("ParentWholeDisk"), QStringLiteral("disk1")},
        {QStringLiteral("DiskUUID"), system.value(QStringLiteral("DiskUUID"))},
    };
    EXPECT_EQ(system, expected);
    // The expected map takes its DiskUUID from the result itself, so the comparison above proves
    // nothing about that value; this line makes sure there is one.
    EXPECT_FALSE(system.value(QStringLiteral("DiskUUID")).toString().isEmpty());
    EXPECT_EQ(byPath(volumes, QStringLiteral("disk5s1")).value(QStringLiteral("MountPoint")), QString(QLatin1String("")));

    // One list run, then one information query per candidate that reaches
    // the information rules (never one for EFI, the store or the Data volume).
    const QList<QStringList> calls = sandbox.callsOf(QStringLiteral("diskutil"));
    // Stops the test here when nothing was run, because first() on an empty list is not allowed.
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.first(), (QStringList{QStringLiteral("list"), QStringLiteral("-plist")}));
    // In "info -plist /dev/ID" the device is the argument at index 2. The list call has two
    // arguments, so value(2) gives an empty string for it and it passes.
    for (const QString& never : {QStringLiteral("/dev/disk0s1"), QStringLiteral("/dev/disk0s2"), QStringLiteral("/dev/disk1s1")})
        for (const QStringList& call : calls)
            EXPECT_NE(call.value(2), never);
}

TEST(MacInventoryTest, SkipRulesOnSingleVolumes)
{
    // The base is taken by value, so each case gets its own copy and the shared plain volume stays
    // as it was. A change replaces the value already stored under that key.
    const auto info = [](QVariantMap base, const QVariantMap& changes) {
        for (auto it = changes.begin(); it != changes.end(); ++it)
            base.insert(it.key(), it.value());
        return base;
    };
    // The name "Data" is on purpose no obstacle: the first case expects this volume to be listed,
    // so the name alone does not make it the system's Data volume. Its 500,000,000 bytes are well
    // above the size limit, which keeps that rule out of the other cases.
    const QVariantMap plain = mountedVolume(QStringLiteral("disk7s1"), QStringLiteral("Data"), 500'000'000);
    struct Case {
        // Printed when the case fails, as the loop gives no other hint which row it was on.
        const char* why;
        // Changes to the disk list entry, judged before the device is asked about.
        QVariantMap list;
        // The full answer to the information query, not just the changes to it.
        QVariantMap info;
        bool listed;
    };
    // Many cases come in pairs where Ejectable alone turns a skipped volume into a listed one. An
    // unmounted volume named VM is the exception and stays out even when ejectable. A size of 0
    // counts as unknown, not as small: it passes the size rule and also lets an empty name
    // through. The limit itself is inclusive, so 29,999,999 bytes are skipped and 30,000,000 are
    // listed.
    const Case cases[] = {
        {"a plain mounted volume", {}, plain, true},
        {"Apple_Boot in the list", {{QStringLiteral("Content"), QStringLiteral("Apple_Boot")}}, plain, false},
        {"case-sensitive APFS in the list", {{QStringLiteral("FilesystemName"), QStringLiteral("Case-sensitive APFS")}}, plain, false},
        {"a disk image", {}, info(plain, {{QStringLiteral("BusProtocol"), QStringLiteral("Disk Image")}}), false},
        {"EFI in the information", {}, info(plain, {{QStringLiteral("Content"), QStringLiteral("EFI")}}), false},
        {"not mounted, built in", {}, info(plain, {{QStringLiteral("MountPoint"), QString(QLatin1String(""))}}), false},
        {"not mounted, ejectable", {},
         info(plain, {{QStringLiteral("MountPoint"), QString(QLatin1String(""))}, {QStringLiteral("Ejectable"), true}}), true},
        {"empty name, built in", {}, info(plain, {{QStringLiteral("VolumeName"), QString(QLatin1String(""))}}), false},
        {"empty name, ejectable", {},
         info(plain, {{QStringLiteral("VolumeName"), QString(QLatin1String(""))}, {QStringLiteral("Ejectable"), true}}), true},
        {"empty name, no size", {},
         info(plain, {{QStringLiteral("VolumeName"), QString(QLatin1String(""))}, {QStringLiteral("TotalSize"), quint64(0)}}), true},
        {"Update, built in", {}, info(plain, {{QStringLiteral("MountPoint"), QStringLiteral("/System/Volumes/Update")}}), false},
        {"Update, ejectable", {},
         info(plain, {{QStringLiteral("MountPoint"), QStringLiteral("/System/Volumes/Update")}, {QStringLiteral("Ejectable"), true}}), true},
        {"under /private/tmp/", {}, info(plain, {{QStringLiteral("MountPoint"), QStringLiteral("/private/tmp/x/Data")}}), false},
        {"29,999,999 bytes", {}, info(plain, {{QStringLiteral("TotalSize"), quint64(29'999'999)}}), false},
        {"30,000,000 bytes", {}, info(plain, {{QStringLiteral("TotalSize"), quint64(30'000'000)}}), true},
        {"no size", {}, info(plain, {{QStringLiteral("TotalSize"), quint64(0)}}), true},
        {"xART, built in", {}, info(plain, {{QStringLiteral("VolumeName"), QStringLiteral("xART")}}), false},
        {"Hardware, ejectable", {},
         info(plain, {{QStringLiteral("VolumeName"), QStringLiteral("Hardware")}, {QStringLiteral("Ejectable"), true}}), true},
        {"VM not mounted", {}, info(plain, {{QStringLiteral("VolumeName"), QStringLiteral("VM")}, {QStringLiteral("MountPoint"), QString(QLatin1String(""))}, {QStringLiteral("Ejectable"), true}}), false},
        {"no answer", {}, {}, false},
    };
    for (const Case& c : cases) {
        // Every case has the same identifier, which is fine because enumerateDisk opens a new
        // sandbox for each one.
        const QVariantList volumes = enumerateDisk({{QStringLiteral("disk7s1"), c.list, c.info}});
        EXPECT_EQ(volumes.size(), c.listed ? 1 : 0) << c.why;
    }
}

// Calls MakeVolumeInfo directly on a dictionary, so no sandbox or tool is involved and the skip
// rules have no say.
TEST(MacInventoryTest, DescriptionDefaultsAndFreeSpaceFallback)
{
    QVariantMap information = mountedVolume(QStringLiteral("disk7s1"), QString(), 30'000'000);
    // mountedVolume stores the key even for a null name; removing it tests a name that is absent
    // rather than empty.
    information.remove(QStringLiteral("VolumeName"));
    // A FreeSpace of 0 is treated as not known and the container's figure takes over:
    // 5,000,000,000 bytes become the text "5000000000" and, divided by 1,000,000,000, "5.00 GB".
    information.insert(QStringLiteral("FreeSpace"), quint64(0));
    information.insert(QStringLiteral("APFSContainerFree"), quint64(5'000'000'000));
    information.remove(QStringLiteral("Writable"));
    const QVariantMap description = CVolumeMgr::MakeVolumeInfo(information);
    EXPECT_EQ(description.value(QStringLiteral("volumeName")), QStringLiteral("Untitled"));
    EXPECT_EQ(description.value(QStringLiteral("FreeSpace")), QStringLiteral("5000000000"));
    EXPECT_EQ(description.value(QStringLiteral("volumeFreeSize")), QStringLiteral("5.00 GB"));
    // A missing value leaves its key out.
    EXPECT_FALSE(description.contains(QStringLiteral("Writable")));
    // mountedVolume sets no DiskUUID, so the description must not invent one or carry an empty
    // value.
    EXPECT_FALSE(description.contains(QStringLiteral("DiskUUID")));
}

// The first volume, disk7s2, names disk7s3 as recovery and itself as booter. Those two identifiers
// are then skipped for the rest of the run. All four volumes are mounted under /Volumes and large
// enough, so no other rule can hide them and the result depends on the remembered identifiers
// alone.
TEST(MacInventoryTest, RecoveryAndBooterAreRememberedFromTheFirstSystemVolume)
{
    const auto system = [](const QString& id, const QString& name, const QString& mountPoint) {
        QVariantMap info = mountedVolume(id, name, 500'000'000);
        info.insert(QStringLiteral("MountPoint"), mountPoint);
        info.insert(QStringLiteral("RecoveryDeviceIdentifier"), QStringLiteral("disk7s3"));
        info.insert(QStringLiteral("BooterDeviceIdentifier"), QStringLiteral("disk7s2"));
        return info;
    };
    // Named Recovery like disk7s3 but not the remembered device, so it must be listed. If its own
    // identifier replaced the remembered one, disk7s4 would vanish from the result.
    QVariantMap otherRecovery = system(QStringLiteral("disk7s4"), QStringLiteral("Recovery"), QStringLiteral("/Volumes/Recovery 2"));
    // Later volumes' own identifiers do not replace the remembered ones.
    otherRecovery.insert(QStringLiteral("RecoveryDeviceIdentifier"), QStringLiteral("disk7s4"));
    const QVariantList volumes = enumerateDisk(
        {{QStringLiteral("disk7s2"), {}, system(QStringLiteral("disk7s2"), QStringLiteral("Preboot"), QStringLiteral("/Volumes/Preboot"))},
         {QStringLiteral("disk7s3"), {}, system(QStringLiteral("disk7s3"), QStringLiteral("Recovery"), QStringLiteral("/Volumes/Recovery"))},
         {QStringLiteral("disk7s4"), {}, otherRecovery},
         {QStringLiteral("disk7s5"), {}, system(QStringLiteral("disk7s5"), QStringLiteral("VM"), QStringLiteral("/Volumes/VM"))}},
        QStringLiteral("APFSVolumes"));
    // disk7s5 shows that a volume named VM is listed as long as it is mounted in an ordinary
    // place.
    EXPECT_EQ(volumePaths(volumes), (QStringList{QStringLiteral("disk7s4"), QStringLiteral("disk7s5")}));
}

TEST(MacInventoryTest, WholeDisksWithoutPartitions)
{
    Sandbox sandbox(QStringLiteral("macos"));
    const QVariantMap volume = mountedVolume(QStringLiteral("disk9s1"), QStringLiteral("Vol"), 500'000'000);
    QVariantMap image = mountedVolume(QStringLiteral("disk8"), QStringLiteral("Image"), 500'000'000);
    image.insert(QStringLiteral("BusProtocol"), QStringLiteral("Disk Image"));
    // mountedVolume gives the container a FilesystemName, and that is what earns it a row of its
    // own before disk9s1.
    QVariantMap container = mountedVolume(QStringLiteral("disk9"), QStringLiteral("Container"), 500'000'000);
    const QVariantList disks{
        // A partition scheme and nothing in it: not even asked about.
        QVariantMap{{QStringLiteral("DeviceIdentifier"), QStringLiteral("disk6")}, {QStringLiteral("Content"), QStringLiteral("FDisk_partition_scheme")}},
        // No content: asked, and listed by its file system; the disk-image
        // rule is for partitions only.
        QVariantMap{{QStringLiteral("DeviceIdentifier"), QStringLiteral("disk8")}, {QStringLiteral("Content"), QString(QLatin1String(""))}},
        // A container is listed ahead of its volumes when it names a file system.
        QVariantMap{{QStringLiteral("DeviceIdentifier"), QStringLiteral("disk9")}, {QStringLiteral("Content"), QString(QLatin1String(""))},
                    {QStringLiteral("APFSVolumes"), QVariantList{QVariantMap{{QStringLiteral("DeviceIdentifier"), QStringLiteral("disk9s1")}}}}},
    };
    answerDiskutil(sandbox, {{QStringLiteral("AllDisksAndPartitions"), disks}},
                   {{QStringLiteral("disk8"), image}, {QStringLiteral("disk9"), container}, {QStringLiteral("disk9s1"), volume}});
    // The order is part of the check: disks come in list order, and a container comes directly
    // before its volumes.
    EXPECT_EQ(volumePaths(enumerate()), (QStringList{QStringLiteral("disk8"), QStringLiteral("disk9"), QStringLiteral("disk9s1")}));
    // The missing row alone could also mean that disk6 was asked about and then dropped; the log
    // shows that no query was made.
    for (const QStringList& call : sandbox.callsOf(QStringLiteral("diskutil")))
        EXPECT_NE(call.value(2), QStringLiteral("/dev/disk6"));
}

// Every guarded call below uses a new CVolumeMgr, so the refusal comes from state shared by the
// class and not from one object. A refusal is an empty optional, which is different from an empty
// list.
TEST(MacInventoryTest, GuardRefusesASecondEnumerationAndCommandFailuresGiveNone)
{
    Sandbox sandbox(QStringLiteral("macos"));
    answerDiskutilFrom(sandbox, QStringLiteral("mac-macbook"));
    EXPECT_TRUE(CVolumeMgr().enumDiskVolumesInfo().has_value());
    EXPECT_FALSE(CVolumeMgr().enumDiskVolumesInfo().has_value());
    // Reopens the guard at once, so the test need not wait for the second to pass.
    CVolumeMgr::changeIValue();
    EXPECT_TRUE(CVolumeMgr().enumDiskVolumesInfo().has_value());
    // Opens the guard again after the third call, so a later guarded enumeration in this process
    // is not refused because of this test.
    CVolumeMgr::changeIValue();

    // Output that is no property list is an empty list, not a failure.
    sandbox.answer(QStringLiteral("diskutil"), {QStringLiteral("list"), QStringLiteral("-plist")}, "Unable to run");
    // Bypassing the guard makes sure that the result comes from the garbled output and not from a
    // refusal.
    const auto garbled = CVolumeMgr(CVolumeMgr::Guard::Bypass).enumDiskVolumesInfo();
    ASSERT_TRUE(garbled.has_value());
    EXPECT_TRUE(garbled->isEmpty());
}

struct LinuxCase {
    const char* fixture;
    // In the order the volumes are expected, since the lists are compared element by element.
    QStringList listed;
};

TEST(LinuxInventoryTest, CapturedMachines)
{
    const LinuxCase cases[] = {
        // EFI, swap, zram and the snaps are no volumes of the user's.
        {"lsblk-laptop.json", {QStringLiteral("nvme0n1p2"), QStringLiteral("nvme0n1p3")}},
        // /boot and the extended partition go too; the NTFS one stays.
        {"lsblk-desktop.json", {QStringLiteral("sda3"), QStringLiteral("sdb1"), QStringLiteral("sdb5")}},
        {"lsblk-usb-stick.json", {QStringLiteral("nvme0n1p2"), QStringLiteral("nvme0n1p3"), QStringLiteral("sda1")}},
        {"lsblk-unmounted-stick.json", {QStringLiteral("nvme0n1p2"), QStringLiteral("nvme0n1p3"), QStringLiteral("sda1")}},
    };
    for (const LinuxCase& c : cases) {
        // A new sandbox for each fixture also means a new call log, which the count of one run
        // below depends on.
        Sandbox sandbox;
        answerLsblkFrom(sandbox, QLatin1String(c.fixture));
        EXPECT_EQ(volumePaths(enumerate()), c.listed) << c.fixture;
        // One process answers the whole enumeration.
        EXPECT_EQ(sandbox.callsOf(QStringLiteral("lsblk")).size(), 1) << c.fixture;
        EXPECT_EQ(sandbox.callsOf(QStringLiteral("lsblk")).value(0),
                  (QStringList{QStringLiteral("--json"), QStringLiteral("--bytes"), QStringLiteral("--output-all")}));
    }
}

// Shows that lsblk rows end up under the same keys and with the same wording as diskutil's, such
// as "MS-DOS FAT32", "ExFAT" and "PCI-Express", so that callers need not know the platform. Sizes
// are text here too.
TEST(LinuxInventoryTest, DescriptionsCarryTheTranslatedKeys)
{
    Sandbox sandbox;
    answerLsblkFrom(sandbox, QStringLiteral("lsblk-usb-stick.json"));
    const QVariantList volumes = enumerate();
    const QVariantMap stick = byPath(volumes, QStringLiteral("sda1"));
    EXPECT_EQ(stick.value(QStringLiteral("volumeName")), QStringLiteral("KINGSTON"));
    EXPECT_EQ(stick.value(QStringLiteral("FilesystemName")), QStringLiteral("MS-DOS FAT32"));
    EXPECT_EQ(stick.value(QStringLiteral("BusProtocol")), QStringLiteral("USB"));
    EXPECT_EQ(stick.value(QStringLiteral("Ejectable")), true);
    EXPECT_EQ(stick.value(QStringLiteral("Writable")), true);
    EXPECT_EQ(stick.value(QStringLiteral("MountPoint")), QStringLiteral("/media/ana/KINGSTON"));
    EXPECT_EQ(stick.value(QStringLiteral("DeviceNode")), QStringLiteral("/dev/sda1"));
    EXPECT_EQ(stick.value(QStringLiteral("ParentWholeDisk")), QStringLiteral("sda"));
    EXPECT_EQ(stick.value(QStringLiteral("TotalSize")), QStringLiteral("15662579712"));
    EXPECT_EQ(stick.value(QStringLiteral("FreeSpace")), QStringLiteral("15301234688"));
    EXPECT_FALSE(stick.value(QStringLiteral("DiskUUID")).toString().isEmpty());

    const QVariantMap root = byPath(volumes, QStringLiteral("nvme0n1p2"));
    EXPECT_EQ(root.value(QStringLiteral("BusProtocol")), QStringLiteral("PCI-Express"));
    EXPECT_EQ(root.value(QStringLiteral("Ejectable")), false);
    // The root volume has no name to show, so it gets the same default as an unnamed Mac volume.
    EXPECT_EQ(root.value(QStringLiteral("volumeName")), QStringLiteral("Untitled"));
    EXPECT_EQ(root.value(QStringLiteral("MountPoint")), QStringLiteral("/"));

    // Opened while the first sandbox still exists; the enumeration that follows reads the answers
    // of the newest one.
    Sandbox unmounted;
    answerLsblkFrom(unmounted, QStringLiteral("lsblk-unmounted-stick.json"));
    const QVariantMap camera = byPath(enumerate(), QStringLiteral("sda1"));
    EXPECT_EQ(camera.value(QStringLiteral("FilesystemName")), QStringLiteral("ExFAT"));
    EXPECT_EQ(camera.value(QStringLiteral("MountPoint")), QString(QLatin1String("")));
    // Free space is not known for a file system that is not mounted. The key stays, with "0" as
    // its value, and the mount point stays as an empty string.
    EXPECT_EQ(camera.value(QStringLiteral("FreeSpace")), QStringLiteral("0"));

    Sandbox desktop;
    answerLsblkFrom(desktop, QStringLiteral("lsblk-desktop.json"));
    EXPECT_EQ(byPath(enumerate(), QStringLiteral("sdb5")).value(QStringLiteral("FilesystemName")), QStringLiteral("NTFS"));
}

// listDisks() must come first: the two lookups after it read the rows it has kept, one by device
// name and one by volume name, and neither starts a process. The count of one lsblk run after them
// proves it.
TEST(LinuxInventoryTest, DeviceInformationComesFromTheListRun)
{
    Sandbox sandbox;
    answerLsblkFrom(sandbox, QStringLiteral("lsblk-desktop.json"));
    DiskTool& tool = Platform::current().diskTool();
    ASSERT_TRUE(tool.listDisks().ok());
    EXPECT_EQ(tool.diskInfo(QStringLiteral("sdb1")).value(QStringLiteral("VolumeName")), QStringLiteral("Data"));
    EXPECT_EQ(tool.volumeInfoByName(QStringLiteral("Windows")).value(QStringLiteral("DeviceIdentifier")), QStringLiteral("sdb5"));
    EXPECT_EQ(sandbox.callsOf(QStringLiteral("lsblk")).size(), 1);

    // A failing lsblk is a failed list, not an empty machine.
    sandbox.answerAnything(QStringLiteral("lsblk"), {}, 1, "lsblk: failed to access sysfs directory");
    // The rows kept from the earlier good run must not be used to cover up the failure, so the
    // result is an empty optional.
    EXPECT_FALSE(CVolumeMgr(CVolumeMgr::Guard::Bypass).enumDiskVolumesInfo().has_value());
}

} // namespace

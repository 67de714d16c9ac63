/*
 * Checks which volumes the manager lists and how it describes them, on a Mac through diskutil and
 * on Linux through lsblk. A test that enumerates opens a Sandbox, loads captured or hand-built
 * tool answers into it and then lists, so the answers must be in place first and the Sandbox must
 * outlive the call. Results are compared by device identifier, by description key and by the tool
 * calls the Sandbox recorded. Rules that need no tool run are tested directly on an information
 * dictionary. Both platforms fill the same description keys, so a change to one key concerns both
 * groups.
 */
#include "DiskFixtures.h"

#include "disk/CVolumeMgr.h"
#include "platform/DiskTool.h"
#include "platform/Platform.h"
#include "base/settings/PropertyList.h"
#include "support/Sandbox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Bypasses the guard, so a test can enumerate as often as it needs. The optional is dereferenced
// at once, which relies on Bypass giving a result even when the tool fails. A failed listing is
// reported by EXPECT and does not stop the caller.
QVariantList enumerate()
{
    const auto listed = CVolumeMgr(CVolumeMgr::Guard::Bypass).enumDiskVolumesInfo();
    EXPECT_TRUE(listed->ok()) << qPrintable(listed->describe());
    return listed->value();
}

// Looks a description up by its device identifier, which is what volumePath holds: "disk1s5",
// neither a node nor a mount point. Without a match the map is empty, so a missing volume shows up
// as failed comparisons in the caller.
QVariantMap byPath(const QVariantList& descriptions, const QString& path)
{
    for (const QVariant& description : descriptions)
        if (description.toMap().value(QStringLiteral("volumePath")) == path)
            return description.toMap();
    return {};
}

// A partition entry of the disk list and its information dictionary.
struct Volume {
    // Goes into the list entry and is also the key of the information answer, so both halves name
    // the same device.
    QString id;
    QVariantMap list;
    // What the information query answers; an empty map is a device that diskutil tells nothing
    // about.
    QVariantMap info;
};

// Gives information that passes the listing rules as long as the name is not empty and the size is
// 0 or at least 30,000,000 bytes. Tests change single keys from here, so a volume that drops out
// does so because of that change. Writable, DiskUUID and MediaName are absent, which the tests of
// defaults and names depend on.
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
    // Lives until the return expression has run, so the enumeration still finds its answers, and
    // gives each call its own record of tool runs.
    Sandbox sandbox(QStringLiteral("macos"));
    QVariantList entries;
    QVariantMap infos;
    for (const Volume& volume : volumes) {
        QVariantMap entry = volume.list;
        entry.insert(QStringLiteral("DeviceIdentifier"), volume.id);
        entries << entry;
        infos.insert(volume.id, volume.info);
    }
    // The key decides what the disk holds: Partitions for plain partitions, APFSVolumes for the
    // volumes of a container.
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
    // The whole map is compared, so a key added or dropped fails here too. Used space is the total
    // less the container's free space: 494384795648 - 213432492032 = 280952303616. The readable
    // sizes count in powers of ten, so 213432492032 bytes become 213.43 GB.
    const QVariantMap expected{
        {QStringLiteral("volumeName"), QStringLiteral("Macintosh HD")},
        {QStringLiteral("volumePath"), QStringLiteral("disk1s5")},
        // No free space of its own: the container's is shown.
        {QStringLiteral("FreeSpace"), QStringLiteral("213432492032")},
        {QStringLiteral("TotalSize"), QStringLiteral("494384795648")},
        {QStringLiteral("UsedSpace"), QStringLiteral("280952303616")},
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
    // The expected UUID was copied from the result itself, so only this line makes sure that it is
    // not empty.
    EXPECT_FALSE(system.value(QStringLiteral("DiskUUID")).toString().isEmpty());
    EXPECT_EQ(byPath(volumes, QStringLiteral("disk5s1")).value(QStringLiteral("MountPoint")), QString(QLatin1String("")));

    // One list run, then one information query per candidate that reaches
    // the information rules (never one for EFI, the store or the Data volume).
    const QList<QStringList> calls = sandbox.callsOf(QStringLiteral("diskutil"));
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.first(), (QStringList{QStringLiteral("list"), QStringLiteral("-plist")}));
    // callsOf leaves out the program name, so an information call reads info, -plist, /dev/ID with
    // the device at index 2. The list call has two entries; value(2) is then an empty string and
    // matches none of these.
    for (const QString& never : {QStringLiteral("/dev/disk0s1"), QStringLiteral("/dev/disk0s2"), QStringLiteral("/dev/disk1s1")})
        for (const QStringList& call : calls)
            EXPECT_NE(call.value(2), never);
}

TEST(MacInventoryTest, SkipRulesOnSingleVolumes)
{
    // Lays changes over a copy: base is taken by value, so plain stays the same for all rows, and
    // insert replaces a key that is already there.
    const auto info = [](QVariantMap base, const QVariantMap& changes) {
        for (auto it = changes.begin(); it != changes.end(); ++it)
            base.insert(it.key(), it.value());
        return base;
    };
    const QVariantMap plain = mountedVolume(QStringLiteral("disk7s1"), QStringLiteral("Data"), 500'000'000);
    // list holds keys added to the entry of the disk list, info is the answer to the information
    // query. A volume can be dropped on either, and a row changes one side only.
    struct Case {
        const char* why;
        QVariantMap list;
        QVariantMap info;
        bool listed;
    };
    // An ejectable volume is kept although it is unmounted, has an empty name or sits at the
    // Update path, yet an unmounted VM is dropped even when ejectable. The size limit includes
    // 30,000,000 bytes, while 29,999,999 is too small. Zero counts as unknown: it passes the limit
    // and also keeps a built-in volume with an empty name.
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
        const QVariantList volumes = enumerateDisk({{QStringLiteral("disk7s1"), c.list, c.info}});
        EXPECT_EQ(volumes.size(), c.listed ? 1 : 0) << c.why;
    }
}

TEST(MacInventoryTest, DescriptionDefaultsAndFreeSpaceFallback)
{
    QVariantMap information = mountedVolume(QStringLiteral("disk7s1"), QString(), 30'000'000);
    information.insert(QStringLiteral("FreeSpace"), quint64(0));
    // With no free space of its own the volume takes the container's 5,000,000,000, more than its
    // total of 30,000,000. Subtracting these unsigned counts would wrap round, so the used figure
    // has to stop at 0.
    information.insert(QStringLiteral("APFSContainerFree"), quint64(5'000'000'000));
    information.remove(QStringLiteral("Writable"));
    const QVariantMap description = CVolumeMgr::MakeVolumeInfo(information);
    EXPECT_EQ(description.value(QStringLiteral("FreeSpace")), QStringLiteral("5000000000"));
    EXPECT_EQ(description.value(QStringLiteral("volumeFreeSize")), QStringLiteral("5.00 GB"));
    // More free than the volume holds is no reason for a huge used figure.
    EXPECT_EQ(description.value(QStringLiteral("UsedSpace")), QStringLiteral("0"));
    // A missing value leaves its key out.
    EXPECT_FALSE(description.contains(QStringLiteral("Writable")));
    EXPECT_FALSE(description.contains(QStringLiteral("DiskUUID")));

    // The file system's own count of what is taken wins over total less free.
    information.insert(QStringLiteral("FreeSpace"), quint64(10'000'000));
    // The volume's own free space is no longer zero and comes before the container's: 30,000,000 -
    // 10,000,000 = 20,000,000.
    EXPECT_EQ(CVolumeMgr::MakeVolumeInfo(information).value(QStringLiteral("UsedSpace")), QStringLiteral("20000000"));
    information.insert(QStringLiteral("CapacityInUse"), quint64(12'345'678));
    // The given count replaces the computed 20,000,000, so used and free need not add up to the
    // total.
    EXPECT_EQ(CVolumeMgr::MakeVolumeInfo(information).value(QStringLiteral("UsedSpace")), QStringLiteral("12345678"));
}

TEST(MacInventoryTest, UnnamedVolumesAreNamedByRoleOrDevice)
{
    struct Case {
        const char* why;
        QVariantMap changes;
        QString name;
    };
    // Each row starts without a VolumeName and adds at most one key, so it shows one source of the
    // name. The media name loses its outer blanks. The last resort is the size in decimal units,
    // 30,000,000 bytes as 30.00 MB.
    const Case cases[] = {
        {"a name of its own", {{QStringLiteral("VolumeName"), QStringLiteral("Untitled")}}, QStringLiteral("Untitled")},
        {"the running system's", {{QStringLiteral("MountPoint"), QStringLiteral("/")}}, QStringLiteral("系统")},
        {"the device's model", {{QStringLiteral("MediaName"), QStringLiteral(" Flash Disk ")}}, QStringLiteral("Flash Disk")},
        {"nothing but its size", {}, QStringLiteral("30.00 MB 卷")},
    };
    for (const Case& c : cases) {
        QVariantMap information = mountedVolume(QStringLiteral("disk7s1"), QString(), 30'000'000);
        information.remove(QStringLiteral("VolumeName"));
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it)
            information.insert(it.key(), it.value());
        EXPECT_EQ(CVolumeMgr::MakeVolumeInfo(information).value(QStringLiteral("volumeName")), c.name) << c.why;
    }
}

TEST(MacInventoryTest, RecoveryAndBooterAreRememberedFromTheFirstSystemVolume)
{
    // The two identifiers are the same for every volume built here; a volume that needs others has
    // them overwritten afterwards.
    const auto system = [](const QString& id, const QString& name, const QString& mountPoint) {
        QVariantMap info = mountedVolume(id, name, 500'000'000);
        info.insert(QStringLiteral("MountPoint"), mountPoint);
        info.insert(QStringLiteral("RecoveryDeviceIdentifier"), QStringLiteral("disk7s3"));
        info.insert(QStringLiteral("BooterDeviceIdentifier"), QStringLiteral("disk7s2"));
        return info;
    };
    QVariantMap otherRecovery = system(QStringLiteral("disk7s4"), QStringLiteral("Recovery"), QStringLiteral("/Volumes/Recovery 2"));
    // Later volumes' own identifiers do not replace the remembered ones.
    otherRecovery.insert(QStringLiteral("RecoveryDeviceIdentifier"), QStringLiteral("disk7s4"));
    // disk7s2 is read first and names itself as booter and disk7s3 as recovery, so both are
    // dropped by identifier. disk7s4 is called Recovery too and names itself as the recovery
    // device, but disk7s3 is already remembered, so it stays. disk7s5 is called VM and stays
    // because it is mounted, unlike the VM in the rules test. The order of the entries therefore
    // matters.
    const QVariantList volumes = enumerateDisk(
        {{QStringLiteral("disk7s2"), {}, system(QStringLiteral("disk7s2"), QStringLiteral("Preboot"), QStringLiteral("/Volumes/Preboot"))},
         {QStringLiteral("disk7s3"), {}, system(QStringLiteral("disk7s3"), QStringLiteral("Recovery"), QStringLiteral("/Volumes/Recovery"))},
         {QStringLiteral("disk7s4"), {}, otherRecovery},
         {QStringLiteral("disk7s5"), {}, system(QStringLiteral("disk7s5"), QStringLiteral("VM"), QStringLiteral("/Volumes/VM"))}},
        QStringLiteral("APFSVolumes"));
    EXPECT_EQ(volumePaths(volumes), (QStringList{QStringLiteral("disk7s4"), QStringLiteral("disk7s5")}));
}

TEST(MacInventoryTest, WholeDisksWithoutPartitions)
{
    Sandbox sandbox(QStringLiteral("macos"));
    const QVariantMap volume = mountedVolume(QStringLiteral("disk9s1"), QStringLiteral("Vol"), 500'000'000);
    QVariantMap image = mountedVolume(QStringLiteral("disk8"), QStringLiteral("Image"), 500'000'000);
    image.insert(QStringLiteral("BusProtocol"), QStringLiteral("Disk Image"));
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
    EXPECT_EQ(volumePaths(enumerate()), (QStringList{QStringLiteral("disk8"), QStringLiteral("disk9"), QStringLiteral("disk9s1")}));
    // A missing disk6 in the result does not show whether it was asked about, so the recorded
    // calls are searched as well.
    for (const QStringList& call : sandbox.callsOf(QStringLiteral("diskutil")))
        EXPECT_NE(call.value(2), QStringLiteral("/dev/disk6"));
}

TEST(MacInventoryTest, GuardRefusesASecondEnumerationAndCommandFailuresGiveNone)
{
    Sandbox sandbox(QStringLiteral("macos"));
    answerDiskutilFrom(sandbox, QStringLiteral("mac-macbook"));
    EXPECT_TRUE(CVolumeMgr().enumDiskVolumesInfo().has_value());
    // This is a new object and it is still refused, so the guard's state is shared between
    // CVolumeMgr objects. A refusal is an empty optional, which is different from a listing that
    // failed.
    EXPECT_FALSE(CVolumeMgr().enumDiskVolumesInfo().has_value());
    CVolumeMgr::changeIValue();
    EXPECT_TRUE(CVolumeMgr().enumDiskVolumesInfo().has_value());
    // The enumeration just above used up the guard again. Opening it once more keeps a closed
    // guard from reaching tests that run later in the same process.
    CVolumeMgr::changeIValue();

    // A disk list that cannot be had is a failure with its reason, never an
    // empty machine.
    struct Failure {
        const char* why;
        QByteArray output;
        int status;
        QString reason;
    };
    QVariantMap refusal{{QStringLiteral("ErrorMessage"), QStringLiteral("Unable to run because unable to use the DiskManagement framework")}};
    // The first two rows exit with 0, so the status alone does not prove that there is a list: the
    // output has to be a property list that carries the disks, and WholeDisks is not enough. With
    // status 1 the ErrorMessage becomes the reason, and a fixed text takes its place when the
    // output is empty.
    const Failure failures[] = {
        {"no property list", "Unable to run", 0, QStringLiteral("diskutil list gave no disk list")},
        {"a property list without disks", PropertyList::serialize(QVariantMap{{QStringLiteral("WholeDisks"), QVariantList{}}}, PropertyList::Format::Xml), 0,
         QStringLiteral("diskutil list gave no disk list")},
        {"a refusal", PropertyList::serialize(refusal, PropertyList::Format::Xml), 1, refusal.value(QStringLiteral("ErrorMessage")).toString()},
        {"a refusal without a reason", {}, 1, QStringLiteral("diskutil list failed")},
    };
    for (const Failure& f : failures) {
        sandbox.answer(QStringLiteral("diskutil"), {QStringLiteral("list"), QStringLiteral("-plist")}, f.output, f.status);
        const auto listed = CVolumeMgr(CVolumeMgr::Guard::Bypass).enumDiskVolumesInfo();
        // ASSERT, because the next lines dereference the optional; Bypass has to give a value even
        // for a failed run.
        ASSERT_TRUE(listed.has_value()) << f.why;
        EXPECT_FALSE(listed->ok()) << f.why;
        EXPECT_EQ(listed->message(), f.reason) << f.why;
    }
}

// A captured lsblk answer and the device names it must yield, in listing order.
struct LinuxCase {
    const char* fixture;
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
        Sandbox sandbox;
        answerLsblkFrom(sandbox, QLatin1String(c.fixture));
        EXPECT_EQ(volumePaths(enumerate()), c.listed) << c.fixture;
        // One process answers the whole enumeration.
        EXPECT_EQ(sandbox.callsOf(QStringLiteral("lsblk")).size(), 1) << c.fixture;
        // The sizes come as plain byte counts thanks to --bytes, and --output-all brings every
        // column at once, so no further run per device is needed.
        EXPECT_EQ(sandbox.callsOf(QStringLiteral("lsblk")).value(0),
                  (QStringList{QStringLiteral("--json"), QStringLiteral("--bytes"), QStringLiteral("--output-all")}));
    }
}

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
    // Sizes are decimal text, not numbers. Total and free differ by 361345024, the used figure
    // that the last test expects for the same stick.
    EXPECT_EQ(stick.value(QStringLiteral("TotalSize")), QStringLiteral("15662579712"));
    EXPECT_EQ(stick.value(QStringLiteral("FreeSpace")), QStringLiteral("15301234688"));
    EXPECT_FALSE(stick.value(QStringLiteral("DiskUUID")).toString().isEmpty());

    const QVariantMap root = byPath(volumes, QStringLiteral("nvme0n1p2"));
    // The wording is the one the Mac test expects for its internal disk, so readers of a
    // description need no case per platform.
    EXPECT_EQ(root.value(QStringLiteral("BusProtocol")), QStringLiteral("PCI-Express"));
    EXPECT_EQ(root.value(QStringLiteral("Ejectable")), false);
    EXPECT_EQ(root.value(QStringLiteral("volumeName")), QStringLiteral("系统"));
    EXPECT_EQ(root.value(QStringLiteral("MountPoint")), QStringLiteral("/"));

    // Opened while the first Sandbox still lives, so the checks below hold only if the newest one
    // answers lsblk.
    Sandbox unmounted;
    answerLsblkFrom(unmounted, QStringLiteral("lsblk-unmounted-stick.json"));
    const QVariantMap camera = byPath(enumerate(), QStringLiteral("sda1"));
    EXPECT_EQ(camera.value(QStringLiteral("FilesystemName")), QStringLiteral("ExFAT"));
    EXPECT_EQ(camera.value(QStringLiteral("MountPoint")), QString(QLatin1String("")));
    // lsblk has no free count for a file system that is not mounted; the description then says 0
    // and keeps the key.
    EXPECT_EQ(camera.value(QStringLiteral("FreeSpace")), QStringLiteral("0"));

    Sandbox desktop;
    answerLsblkFrom(desktop, QStringLiteral("lsblk-desktop.json"));
    EXPECT_EQ(byPath(enumerate(), QStringLiteral("sdb5")).value(QStringLiteral("FilesystemName")), QStringLiteral("NTFS"));
}

TEST(LinuxInventoryTest, DeviceInformationComesFromTheListRun)
{
    Sandbox sandbox;
    answerLsblkFrom(sandbox, QStringLiteral("lsblk-desktop.json"));
    DiskTool& tool = Platform::current().diskTool();
    // The list run has to come first, because both queries below are answered from what it read;
    // the count of one run at the end proves that.
    ASSERT_TRUE(tool.listDisks().ok());
    EXPECT_EQ(tool.diskInfo(QStringLiteral("sdb1")).value(QStringLiteral("VolumeName")), QStringLiteral("Data"));
    EXPECT_EQ(tool.volumeInfo({QStringLiteral("sdb5"), QStringLiteral("/dev/sdb5")}).value(QStringLiteral("FilesystemName")),
              QStringLiteral("NTFS"));
    EXPECT_EQ(sandbox.callsOf(QStringLiteral("lsblk")).size(), 1);
}

TEST(LinuxInventoryTest, BrokenAnswersAreFailuresWithTheReason)
{
    Sandbox sandbox;
    sandbox.useStandins({QStringLiteral("lsblk")});
    LsblkDevice stick{QStringLiteral("sdb"), QStringLiteral("disk")};
    stick.removable = true;
    stick.pttype = QStringLiteral("dos");
    LsblkDevice partition{QStringLiteral("sdb1")};
    partition.fstype = QStringLiteral("vfat");
    partition.mountPoint = QStringLiteral("/media/ana/STICK");
    // Children are held by value, so partition must be complete here; a later change to it would
    // not reach the stick.
    stick.children = {partition};
    const QByteArray good = lsblkJson({stick});
    // Replaces every occurrence of a text in a copy of the good answer. If the text is not found,
    // the answer stays good and the row fails because the listing succeeds, so the search texts
    // must match the way lsblkJson writes its fields.
    const auto with = [&good](const char* from, const char* to) { return QByteArray(good).replace(from, to); };
    // Has to equal the free space lsblkJson writes for the partition: (16,000,000,000 - 1,000,000)
    // / 3 * 2 = 10,666,000,000. Change the two together.
    const QByteArray fsavail = "\"fsavail\":" + QByteArray::number(qint64((partition.size - 1'000'000) / 3 * 2));
    struct Case {
        const char* why;
        QByteArray output;
        int status;
        QString reason;
    };
    // One impossible figure fails the whole listing instead of dropping a device, and the reason
    // names the field, the device and the value. 1e30 is a valid JSON number but does not fit in
    // 64 bits. In the first row the reason is the tool's error text without its line end.
    const Case cases[] = {
        {"lsblk failing", {}, 1, QStringLiteral("lsblk: failed to access sysfs directory")},
        {"no answer", {}, 0, QStringLiteral("lsblk gave no answer")},
        {"not JSON", "lsblk: unknown column", 0, QStringLiteral("lsblk gave no device list")},
        {"no device array", "{\"devices\": []}", 0, QStringLiteral("lsblk gave no device list")},
        {"an astronomical size", with("\"size\":16000000000", "\"size\":1e30"), 0,
         QStringLiteral("lsblk gave an impossible size for sdb: 1e+30")},
        {"a negative size", with("\"size\":16000000000", "\"size\":-5"), 0, QStringLiteral("lsblk gave an impossible size for sdb: -5")},
        {"negative free space", with(fsavail.constData(), "\"fsavail\":-5"), 0,
         QStringLiteral("lsblk gave an impossible fsavail for sdb1: -5")},
        {"a size in words", with("\"size\":16000000000", "\"size\":\"15G\""), 0,
         QStringLiteral("lsblk gave an impossible size for sdb: 15G")},
    };
    for (const Case& c : cases) {
        sandbox.answerAnything(QStringLiteral("lsblk"), c.output, c.status, c.status ? "lsblk: failed to access sysfs directory\n" : "");
        const auto listed = CVolumeMgr(CVolumeMgr::Guard::Bypass).enumDiskVolumesInfo();
        ASSERT_TRUE(listed.has_value()) << c.why;
        EXPECT_FALSE(listed->ok()) << c.why;
        EXPECT_EQ(listed->message(), c.reason) << c.why;
    }
    // Nothing at all is an answer, as is the same stick written plainly.
    sandbox.answerAnything(QStringLiteral("lsblk"), "{\"blockdevices\": []}");
    // An empty blockdevices array is a machine without disks, and enumerate() itself expects
    // success; the row above that has a devices key instead is a failure.
    EXPECT_TRUE(enumerate().isEmpty());
    sandbox.answerAnything(QStringLiteral("lsblk"), good);
    EXPECT_EQ(volumePaths(enumerate()), QStringList{QStringLiteral("sdb1")});
}

TEST(LinuxInventoryTest, OddLayouts)
{
    LsblkDevice root{QStringLiteral("nvme0n1"), QStringLiteral("disk")};
    root.pttype = QStringLiteral("gpt");
    root.tran = QStringLiteral("nvme");
    // Filled by position: name, type and file system, then label, uuid and partuuid left null,
    // then the mount point.
    root.children = {{QStringLiteral("nvme0n1p1"), QStringLiteral("part"), QStringLiteral("ext4"), {}, {}, {}, QStringLiteral("/")}};

    // A mounted ISO on a loop device, as udisksctl loop-setup leaves it.
    LsblkDevice iso{QStringLiteral("loop0"), QStringLiteral("loop"), QStringLiteral("iso9660"), QStringLiteral("Ubuntu 24.04 LTS amd64")};
    iso.mountPoint = QStringLiteral("/media/ana/Ubuntu 24.04 LTS amd64");
    // An image with a partition table appears as a partition below the loop device. loop1p1 has
    // the type part, so the disk-image rule has to reach the children of a loop device too.
    LsblkDevice hybrid{QStringLiteral("loop1"), QStringLiteral("loop")};
    hybrid.pttype = QStringLiteral("dos");
    hybrid.children = {{QStringLiteral("loop1p1"), QStringLiteral("part"), QStringLiteral("iso9660"), QStringLiteral("Debian"), {}, {},
                        QStringLiteral("/media/ana/Debian")}};

    // Root on a RAID1 of two disks: lsblk shows the array under each member.
    const auto member = [](const QString& disk) {
        LsblkDevice whole{disk, QStringLiteral("disk")};
        whole.pttype = QStringLiteral("gpt");
        whole.tran = QStringLiteral("sata");
        LsblkDevice raid{disk + QStringLiteral("2"), QStringLiteral("part"), QStringLiteral("linux_raid_member"), QStringLiteral("host:0")};
        raid.children = {{QStringLiteral("md0"), QStringLiteral("raid1"), QStringLiteral("ext4"), {}, QStringLiteral("3f1c"), {},
                          QStringLiteral("/")}};
        whole.children = {{disk + QStringLiteral("1"), QStringLiteral("part"), QStringLiteral("vfat"), {}, {}, {}, QStringLiteral("/boot/efi")},
                          raid};
        return whole;
    };

    // A stick formatted without a partition table.
    LsblkDevice bare{QStringLiteral("sdc"), QStringLiteral("disk"), QStringLiteral("exfat"), QStringLiteral("CAMERA")};
    // Without a partition table or children the disk itself holds the file system. It has no mount
    // point either, and as a removable disk it is still expected in the list.
    bare.removable = true;
    bare.tran = QStringLiteral("usb");

    struct Case {
        const char* why;
        QList<LsblkDevice> disks;
        QStringList listed;
    };
    const Case cases[] = {
        {"loop devices are disk images", {root, iso, hybrid}, {QStringLiteral("nvme0n1p1")}},
        {"an array is listed once, its members not at all", {member(QStringLiteral("sda")), member(QStringLiteral("sdb"))},
         {QStringLiteral("md0")}},
        {"a stick without partitions is its own volume", {root, bare}, {QStringLiteral("nvme0n1p1"), QStringLiteral("sdc")}},
    };
    for (const Case& c : cases) {
        Sandbox sandbox;
        answerLsblk(sandbox, c.disks);
        EXPECT_EQ(volumePaths(enumerate()), c.listed) << c.why;
    }

    Sandbox sandbox;
    answerLsblk(sandbox, {member(QStringLiteral("sda")), member(QStringLiteral("sdb"))});
    const QVariantMap array = byPath(enumerate(), QStringLiteral("md0"));
    EXPECT_EQ(array.value(QStringLiteral("volumeName")), QStringLiteral("系统"));
    // The array lies on sda and sdb alike, so it counts as its own whole disk instead of naming
    // one of them.
    EXPECT_EQ(array.value(QStringLiteral("ParentWholeDisk")), QStringLiteral("md0"));
    EXPECT_EQ(array.value(QStringLiteral("Ejectable")), false);
}

TEST(LinuxInventoryTest, UsedSpaceIsTheFileSystemsOwn)
{
    Sandbox sandbox;
    // The root of a machine whose file system keeps most of itself back, as
    // df shows it: 270.55 GB, 41.35 GB used, 61.39 GB available.
    LsblkDevice root{QStringLiteral("vda"), QStringLiteral("disk")};
    root.mountPoint = QStringLiteral("/");
    root.fstype = QStringLiteral("ext4");
    // LsblkDevice has no fields for these file system counts, so the generated JSON is parsed and
    // the numbers are put in afterwards.
    QJsonObject answer = QJsonDocument::fromJson(lsblkJson({root})).object();
    QJsonArray devices = answer.value(QStringLiteral("blockdevices")).toArray();
    QJsonObject vda = devices[0].toObject();
    // JSON numbers are doubles here; whole numbers of this size are held exactly, so the text
    // compared below keeps all its digits.
    vda.insert(QStringLiteral("fssize"), 270553174016.0);
    vda.insert(QStringLiteral("fsavail"), 61391306752.0);
    vda.insert(QStringLiteral("fsused"), 41353973760.0);
    // toArray and toObject gave copies, so the changes count only once vda is back in the array
    // and the array is back in the answer.
    devices[0] = vda;
    answer.insert(QStringLiteral("blockdevices"), devices);
    sandbox.useStandins({QStringLiteral("lsblk")});
    sandbox.answerAnything(QStringLiteral("lsblk"), QJsonDocument(answer).toJson());
    const QVariantMap system = byPath(enumerate(), QStringLiteral("vda"));
    // Total less available would be 270553174016 - 61391306752 = 209161867264, about five times
    // the real figure, because the space kept back would count as used.
    EXPECT_EQ(system.value(QStringLiteral("UsedSpace")), QStringLiteral("41353973760"));
    EXPECT_EQ(system.value(QStringLiteral("FreeSpace")), QStringLiteral("61391306752"));
    EXPECT_EQ(system.value(QStringLiteral("volumeName")), QStringLiteral("系统"));

    // A FAT stick for which lsblk prints a negative used count: that figure
    // alone is passed over for the size less the free space.
    Sandbox stick;
    answerLsblkFrom(stick, QStringLiteral("lsblk-usb-stick.json"));
    // 15662579712 in total less 15301234688 free gives 361345024.
    EXPECT_EQ(byPath(enumerate(), QStringLiteral("sda1")).value(QStringLiteral("UsedSpace")), QStringLiteral("361345024"));
}

} // namespace

/*
 * Passes volume records built in memory to DiskRules and compares the buttons, icons, erase
 * requests, names, notices and rectangles that come back. No device is set up and no command is
 * run. The larger tests loop over a table of cases and attach the case's label to each
 * expectation, so one wrong row neither hides the rows after it nor leaves doubt about which one
 * failed. The tests share only the record builder and keep no state between them, so they can run
 * in any order.
 */
#include "disk/DiskRules.h"

#include <gtest/gtest.h>

namespace {

// The file system goes into both type fields, so these tests do not tell which of the two a rule
// reads. The identifier is the same for every record, and the erase test relies on it. The device
// node is left unset.
VolumeObj volume(const QString& mountPoint, bool ejectable, const QString& fileSystem, qint64 freeBytes = 1000,
                 const QString& parent = QStringLiteral("disk0"))
{
    VolumeObj record;
    record.volumeMountPoint = mountPoint;
    record.bCanEject = ejectable;
    record.diskType = fileSystem;
    record.volumeType = fileSystem;
    record.volumeFreeSizeNum = freeBytes;
    record.parentWholeDisk = parent;
    record.volumePath = QStringLiteral("disk2s1");
    return record;
}

TEST(DiskRulesTest, ButtonStates)
{
    struct Case {
        const char* what;
        VolumeObj record;
        // Passed to the rule as given instead of being worked out by holdsRunningSystem, so the
        // button table stays independent of how the system disk is found.
        bool runningSystem;
        // open, mount, format, rename, eject, isMount
        std::array<bool, 6> expected;
    };
    // isMount is not simply "has a mount point": the built-in volume at /mnt/data expects false,
    // and the ejectable one without a mount point but with 5 free bytes expects true. The NTFS row
    // differs from the mounted ExFAT row in rename alone.
    const Case cases[] = {
        {"built-in data volume", volume(QStringLiteral("/mnt/data"), false, QStringLiteral("ext4")), false,
         {true, false, true, true, false, false}},
        {"the system volume", volume(QStringLiteral("/"), false, QStringLiteral("APFS")), true, {true, false, false, false, false, false}},
        {"/home", volume(QStringLiteral("/home"), false, QStringLiteral("ext4")), true, {true, false, false, false, false, false}},
        {"mounted USB ExFAT", volume(QStringLiteral("/media/ana/STICK"), true, QStringLiteral("ExFAT")), false,
         {true, true, true, true, true, true}},
        {"unmounted USB", volume(QString(), true, QStringLiteral("ExFAT"), 0), false, {false, true, false, false, true, false}},
        {"NTFS", volume(QStringLiteral("/Volumes/Backup"), true, QStringLiteral("Windows NT File System (NTFS)")), false,
         {true, true, true, false, true, true}},
        // An unmounted volume with free space still counts as mounted for
        // the toggle, but cannot be renamed or erased.
        {"unmounted with free space", volume(QString(), true, QStringLiteral("ExFAT"), 5), false, {true, true, false, false, true, true}},
    };
    for (const Case& c : cases) {
        const DiskRules::ButtonStates states = DiskRules::buttonStatesFor(c.record, c.runningSystem);
        // All six are plain bools, so this order must follow the one given for expected; swapping
        // two would still compile and would compare the wrong buttons.
        const std::array<bool, 6> actual{states.open, states.mount, states.format, states.rename, states.eject, states.isMount};
        EXPECT_EQ(actual, c.expected) << c.what;
    }
    // The title names what a click will do, not the present state: an unmounted volume offers to
    // mount, a mounted one to unmount.
    EXPECT_EQ(DiskRules::buttonStatesFor(volume(QString(), true, QStringLiteral("ExFAT"), 0), false).mountTitle(), QStringLiteral("装载"));
    EXPECT_EQ(DiskRules::buttonStatesFor(volume(QStringLiteral("/m"), true, QStringLiteral("ExFAT")), false).mountTitle(),
              QStringLiteral("卸载"));
}

TEST(DiskRulesTest, RunningSystemCoversItsWholeDiskButNotEjectables)
{
    // The first two volumes share nvme0n1, so /srv counts as system through its parent disk alone.
    // The last one is ejectable and sits on a disk of its own.
    const QList<VolumeRef> all{std::make_shared<VolumeObj>(volume(QStringLiteral("/"), false, QStringLiteral("ext4"), 1, QStringLiteral("nvme0n1"))),
                               std::make_shared<VolumeObj>(volume(QStringLiteral("/srv"), false, QStringLiteral("ext4"), 1, QStringLiteral("nvme0n1"))),
                               std::make_shared<VolumeObj>(volume(QStringLiteral("/mnt/data"), false, QStringLiteral("ext4"), 1, QStringLiteral("sdb"))),
                               std::make_shared<VolumeObj>(volume(QStringLiteral("/var"), true, QStringLiteral("ext4"), 1, QStringLiteral("sdc")))};
    EXPECT_TRUE(DiskRules::holdsRunningSystem(*all[0], all));
    EXPECT_TRUE(DiskRules::holdsRunningSystem(*all[1], all));
    EXPECT_FALSE(DiskRules::holdsRunningSystem(*all[2], all));
    EXPECT_FALSE(DiskRules::holdsRunningSystem(*all[3], all));
    EXPECT_EQ(DiskRules::iconFor(*all[0]), QStringLiteral("ic_disk_os_but"));
    // The icon looks at the single record, without the list: /srv keeps the plain icon although
    // the check above counts it as part of the running system.
    EXPECT_EQ(DiskRules::iconFor(*all[1]), QStringLiteral("ic_disk_but"));
    EXPECT_EQ(DiskRules::iconFor(*all[3]), QStringLiteral("ic_disk_usb_but"));
}

TEST(DiskRulesTest, EraseRequests)
{
    struct Expected {
        bool apfs;
        const char* typeWord;
        const char* name;
        bool byDevicePath;
    };
    struct Case {
        const char* type;
        const char* typed;
        const char* word;
        Expected expected;
    };
    // Going to FAT, the 17 typed characters are upper-cased and cut to 11, giving "MY USB STIC". A
    // blank name becomes NEW, except on APFS, where it stays empty. APFS also keeps its own type
    // whatever word is chosen, and NTFS ignores both the word and the typed name.
    const Case cases[] = {
        {"ExFAT", "my usb stick 2024", "MS-DOS FAT32", {false, "MS-DOS FAT32", "MY USB STIC", false}},
        {"ExFAT", "", "ExFAT", {false, "ExFAT", "NEW", false}},
        {"ExFAT", " ", "Journaled HFS+", {false, "Journaled HFS+", "NEW", false}},
        {"APFS", "", "ExFAT", {true, "APFS", "", false}},
        {"APFS", "work", "MS-DOS FAT32", {true, "APFS", "work", false}},
        {"Windows NT File System (NTFS)", "whatever", "ExFAT", {false, "MS-DOS FAT32", "NEW", true}},
        // The type query has not answered yet: the general path.
        {"", "data", "ExFAT", {false, "ExFAT", "data", false}},
    };
    for (const Case& c : cases) {
        VolumeObj record = volume(QStringLiteral("/m"), true, QLatin1String(c.type));
        // The builder leaves this field unset, and it is what the expected device node below comes
        // from.
        record.volRootDir = QStringLiteral("/dev/disk2s1");
        const DiskRules::EraseRequest request = DiskRules::eraseRequestFor(record, QString::fromUtf8(c.typed), QLatin1String(c.word));
        EXPECT_EQ(request.apfs, c.expected.apfs) << c.type << c.typed;
        EXPECT_EQ(request.typeWord, QLatin1String(c.expected.typeWord)) << c.type << c.typed;
        EXPECT_EQ(request.name, QString::fromUtf8(c.expected.name)) << c.type << c.typed;
        EXPECT_EQ(request.byDevicePath, c.expected.byDevicePath) << c.type << c.typed;
        // Always the record's own device, whatever its name.
        EXPECT_EQ(request.device.identifier, QStringLiteral("disk2s1")) << c.type << c.typed;
        EXPECT_EQ(request.device.node, QStringLiteral("/dev/disk2s1")) << c.type << c.typed;
    }
}

TEST(DiskRulesTest, RenameNames)
{
    VolumeObj fat = volume(QStringLiteral("/m"), true, QStringLiteral("MS-DOS FAT32"));
    VolumeObj exfat = volume(QStringLiteral("/m"), true, QStringLiteral("ExFAT"));
    EXPECT_EQ(DiskRules::renameNameFor(fat, QStringLiteral("data")), QStringLiteral("DATA"));
    // Renaming on FAT upper-cases but does not cut: all 18 characters remain, where an erase
    // request would keep 11.
    EXPECT_EQ(DiskRules::renameNameFor(fat, QStringLiteral("a much longer name")), QStringLiteral("A MUCH LONGER NAME"));
    EXPECT_EQ(DiskRules::renameNameFor(exfat, QStringLiteral("data")), QStringLiteral("data"));
    // A blank name must give a null string; an empty but non-null one would fail here.
    EXPECT_TRUE(DiskRules::renameNameFor(exfat, QStringLiteral(" ")).isNull());
    EXPECT_TRUE(DiskRules::renameNameFor(exfat, QString()).isNull());
}

TEST(DiskRulesTest, EjectNoticesFollowTheVersionInteger)
{
    EXPECT_FALSE(DiskRules::ejectNotice(true, QStringLiteral("STICK"), 1008));
    const auto done = DiskRules::ejectNotice(true, QStringLiteral("STICK"), 1009);
    // Stops the test when there is no notice, because the lines below dereference it.
    ASSERT_TRUE(done);
    EXPECT_EQ(done->title, QStringLiteral("Zelvorn"));
    EXPECT_EQ(done->body, QStringLiteral("可以安全地移除磁盘/设备。"));
    // 11.0 and later, and the Linux level, have minor numbers below 9.
    for (const qint32 version : {1100, 1500}) {
        const auto failed = DiskRules::ejectNotice(false, QStringLiteral("STICK"), version);
        ASSERT_TRUE(failed) << version;
        EXPECT_EQ(failed->title, QStringLiteral("磁盘未正确弹出"));
        EXPECT_EQ(failed->body, QStringLiteral("断开连接或关闭设备前，请先弹出'STICK'。"));
    }
}

TEST(DiskRulesTest, ListLayout)
{
    // Twelve rows of 44 plus 50 make 578. Five rows would need only 270, yet the height stays at
    // 520.
    EXPECT_EQ(DiskRules::layoutFor(3, 2).height, 520);
    EXPECT_EQ(DiskRules::layoutFor(8, 4).height, 578);
    const DiskRules::ListLayout layout = DiskRules::layoutFor(1, 2);
    // Bottom-left origin y = H - 22 - 44j - 40 for built-in boxes, titles at
    // H - 18 and H - 44 - 44nB, external boxes at H - 22 - 44nB - 68 - 44j.
    EXPECT_EQ(layout.builtInTitle, QRect(0, 0, 384, 18));
    // The expected rectangles count from the top. The first built-in box has its bottom edge at H
    // - 62 and is 40 high, so its top is 62 - 40 = 22. The first external box gives 134 - 40 = 94
    // in the same way.
    EXPECT_EQ(layout.builtInBoxes, QList<QRect>{QRect(0, 22, 384, 40)});
    EXPECT_EQ(layout.externalTitle, QRect(0, 70, 384, 18));
    EXPECT_EQ(layout.externalBoxes, (QList<QRect>{QRect(0, 94, 384, 40), QRect(0, 138, 384, 40)}));
    EXPECT_TRUE(DiskRules::layoutFor(2, 0).externalTitle.isNull());
}

} // namespace

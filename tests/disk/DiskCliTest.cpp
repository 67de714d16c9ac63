#include "DiskFixtures.h"

#include "support/RunZelvorn.h"
#include "support/Sandbox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

TEST(DiskCliTest, DisksListsTheDescriptionsOnBothProfiles)
{
    Sandbox mac(QStringLiteral("macos"));
    answerDiskutilFrom(mac, QStringLiteral("mac-macbook"));
    const ZelvornRun json = runZelvorn({QStringLiteral("disks"), QStringLiteral("--json")});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonArray volumes = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(volumes.size(), 5);
    const QJsonObject stick = volumes.at(1).toObject();
    // QJsonObject returns its keys sorted, with capitals before small letters, so this list has to
    // stay in that order. The comparison is exact: a new key in the output fails as surely as a
    // missing one.
    const QStringList keys{QStringLiteral("BusProtocol"),     QStringLiteral("DeviceNode"),      QStringLiteral("DiskUUID"),
                           QStringLiteral("Ejectable"),       QStringLiteral("FilesystemName"),  QStringLiteral("FreeSpace"),
                           QStringLiteral("MountPoint"),      QStringLiteral("ParentWholeDisk"), QStringLiteral("TotalSize"),
                           QStringLiteral("UsedSpace"),       QStringLiteral("Writable"),        QStringLiteral("volumeFreeSize"),  QStringLiteral("volumeName"),
                           QStringLiteral("volumePath"),      QStringLiteral("volumeTotalSize")};
    EXPECT_EQ(stick.keys(), keys);
    // The path is the bare identifier, without /dev/, and it is also the form the disk command
    // takes.
    EXPECT_EQ(stick.value(QStringLiteral("volumePath")), QStringLiteral("disk2s1"));
    EXPECT_EQ(stick.value(QStringLiteral("Ejectable")), true);

    // Twice in a row: the command line has no one-second guard.
    const ZelvornRun plain = runZelvorn({QStringLiteral("disks")});
    ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
    const QStringList lines = plain.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("disk1s5  Macintosh HD")));
    // Aligned: every name starts in the same column.
    EXPECT_EQ(lines[1].indexOf(QStringLiteral("STICK")), lines[0].indexOf(QStringLiteral("Macintosh HD")));

    // Created while the first sandbox still exists. The run below has to see this newer one, as it
    // expects the three volumes of the lsblk fixture and not the five from diskutil.
    Sandbox desktopMachine;
    answerLsblkFrom(desktopMachine, QStringLiteral("lsblk-desktop.json"));
    const ZelvornRun desktop = runZelvorn({QStringLiteral("disks"), QStringLiteral("--json")});
    ASSERT_EQ(desktop.status, 0) << desktop.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(desktop.out.toUtf8()).array().size(), 3);
}

TEST(DiskCliTest, OperationsReportTheToolsOutcome)
{
    Sandbox mac(QStringLiteral("macos"));
    answerDiskutilFrom(mac, QStringLiteral("mac-macbook"));
    // The tool's own words must reach the user, so the run is checked for part of this message and
    // not just for its status.
    mac.answer(QStringLiteral("diskutil"), {QStringLiteral("unmount"), QStringLiteral("disk2s1")}, {}, 1,
               "Unmount of disk2s1 failed: at least one volume could not be unmounted\n");
    const ZelvornRun refused = runZelvorn({QStringLiteral("disk"), QStringLiteral("unmount"), QStringLiteral("disk2s1")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("could not be unmounted"))) << refused.err.toStdString();

    EXPECT_EQ(runZelvorn({QStringLiteral("disk"), QStringLiteral("mount"), QStringLiteral("disk5s1")}).status, 0);

    // Without --yes nothing is erased, and the volume is named.
    mac.clearCalls();
    // The recorded calls were cleared just before, so the count of erases covers this run and the
    // confirmed one.
    const ZelvornRun unconfirmed = runZelvorn({QStringLiteral("disk"), QStringLiteral("format"), QStringLiteral("disk2s2"),
                                               QStringLiteral("ExFAT"), QStringLiteral("Photos")});
    EXPECT_EQ(unconfirmed.status, 1);
    // FATTY is the present name of disk2s2 and Photos the new one. FATTY is not among the
    // arguments, so it must come from the disk list and tell the user what would be lost.
    EXPECT_TRUE(unconfirmed.err.contains(QStringLiteral("FATTY"))) << unconfirmed.err.toStdString();
    const ZelvornRun confirmed = runZelvorn({QStringLiteral("disk"), QStringLiteral("format"), QStringLiteral("disk2s2"),
                                             QStringLiteral("ExFAT"), QStringLiteral("Photos"), QStringLiteral("--yes")});
    EXPECT_EQ(confirmed.status, 0) << confirmed.err.toStdString();
    int erases = 0;
    // The log also holds the calls that read the disk list, so the erases are picked out by their
    // first argument.
    for (const QStringList& call : mac.callsOf(QStringLiteral("diskutil"))) {
        if (call.value(0) == QLatin1String("eraseVolume")) {
            ++erases;
            // diskutil takes the file system, the new name and then the device, while our own
            // command line puts the device first.
            EXPECT_EQ(call, (QStringList{QStringLiteral("eraseVolume"), QStringLiteral("ExFAT"),
                                         QStringLiteral("Photos"), QStringLiteral("disk2s2")}));
        }
    }
    // One erase for two runs: none without --yes and exactly one with it.
    EXPECT_EQ(erases, 1);

    // The running system is never erased, and unknown types are refused.
    EXPECT_EQ(runZelvorn({QStringLiteral("disk"), QStringLiteral("format"), QStringLiteral("disk1s5"), QStringLiteral("ExFAT"),
                          QStringLiteral("X"), QStringLiteral("--yes")})
                  .status,
              1);
    // An unknown type is a bad argument and gives 2. The refusal of disk1s5 above gives 1, because
    // that command is well formed and --yes does not override the rule.
    EXPECT_EQ(runZelvorn({QStringLiteral("disk"), QStringLiteral("format"), QStringLiteral("disk2s2"), QStringLiteral("ext4"),
                          QStringLiteral("X"), QStringLiteral("--yes")})
                  .status,
              2);
}

TEST(DiskCliTest, AListThatCannotBeReadIsAFailureWithItsReason)
{
    Sandbox mac(QStringLiteral("macos"));
    mac.useStandins({QStringLiteral("diskutil")});
    mac.answer(QStringLiteral("diskutil"), {QStringLiteral("list"), QStringLiteral("-plist")}, {}, 1);
    const ZelvornRun refused = runZelvorn({QStringLiteral("disks"), QStringLiteral("--json")});
    EXPECT_EQ(refused.status, 1);
    // Even with --json nothing is printed, since an empty array would read as a machine without
    // disks.
    EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("the disk list could not be read: diskutil list failed"))) << refused.err.toStdString();

    Sandbox desktop;
    desktop.useStandins({QStringLiteral("lsblk")});
    // This parses as JSON, but a size below zero cannot be true. The whole list is refused, and
    // the message names the device and the value.
    desktop.answerAnything(QStringLiteral("lsblk"), "{\"blockdevices\": [{\"kname\": \"sdb\", \"size\": -5}]}");
    const ZelvornRun impossible = runZelvorn({QStringLiteral("disks")});
    EXPECT_EQ(impossible.status, 1);
    EXPECT_TRUE(impossible.err.contains(QStringLiteral("lsblk gave an impossible size for sdb: -5"))) << impossible.err.toStdString();
    // An operation needs the list too, and says so.
    const ZelvornRun eject = runZelvorn({QStringLiteral("disk"), QStringLiteral("eject"), QStringLiteral("sdb")});
    EXPECT_EQ(eject.status, 1);
    EXPECT_TRUE(eject.err.contains(QStringLiteral("the disk list could not be read"))) << eject.err.toStdString();
}

} // namespace

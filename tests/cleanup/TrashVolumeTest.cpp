/*
 * Checks Trash folders on volumes other than the home's, where someone else may have prepared the
 * folders. Emptying must follow no link and enter no folder of another user, and an item has to go
 * to the Trash of its own file system or stay where it is. The first test only pretends a volume
 * through a mount table in the sandbox and calls the code directly. The other two run the real
 * program inside a mount namespace and copy the volume out before the namespace goes, so their
 * checks look at that copy and at the script's output.
 */
#include "TrashFixture.h"

#include "cleanup/FullDiskAccessAuthorizer.h"
#include "support/RunZelvorn.h"
#include "support/Sandbox.h"
#include "support/TreeFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Makes the folders above the file as well, so a case can name a deep path in one call.
void makeFileAt(const QByteArray& path)
{
    QDir().mkpath(QFileInfo(QFile::decodeName(path)).path());
    QFile file(QFile::decodeName(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

void makeFolderAt(const QByteArray& path)
{
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(path))) << path.toStdString();
}

// Takes its arguments in the order of symlink(), target first. The target is stored as given and
// need not exist.
void linkAt(const QByteArray& target, const QByteArray& path)
{
    ASSERT_EQ(::symlink(target.constData(), path.constData()), 0) << path.toStdString();
}

// Someone else's, as far as the owner check can tell.
constexpr uid_t kOtherUser = 4242;

} // namespace

// Each case arranges one oddity on the volume. Folders that fail the checks are passed over
// without an error; only a link in place of files/ inside the user's own Trash folder is reported.
TEST(TrashVolumeTest, EmptyingTouchesOnlyTheUsersOwnTrashFolders)
{
    const QByteArray uid = QByteArray::number(getuid());
    struct Case {
        const char* what;
        // Called after the victim's files are in place, so that it can change modes and link to
        // them.
        std::function<void(const QByteArray& volume, const QByteArray& victim)> arrange;
        // Below the sandbox's root.
        QList<QByteArray> stays;
        QList<QByteArray> goes;
        // Null when emptying must succeed, otherwise a text that the error message has to contain.
        const char* failure;
    };
    const QList<Case> cases{
        {".Trash-<uid> planted as a link to someone's folder",
         [&](const QByteArray& volume, const QByteArray& victim) { linkAt(victim, volume + "/.Trash-" + uid); },
         {"vol/.Trash-" + uid},
         {},
         nullptr},
        {".Trash without the sticky bit",
         [&](const QByteArray& volume, const QByteArray&) { makeFileAt(volume + "/.Trash/" + uid + "/files/item"); },
         {"vol/.Trash/" + uid + "/files/item"},
         {},
         nullptr},
        {".Trash a link to a folder with the sticky bit",
         [&](const QByteArray& volume, const QByteArray& victim) {
             // The target gets mode 01777, so the sticky bit alone would let it pass. What must
             // give it away is that .Trash is a link.
             ASSERT_EQ(::chmod(victim.constData(), 01777), 0);
             linkAt(victim, volume + "/.Trash");
         },
         {"vol/.Trash"},
         {},
         nullptr},
        {".Trash/<uid> of someone else",
         [&](const QByteArray& volume, const QByteArray&) {
             makeFileAt(volume + "/.Trash/" + uid + "/files/item");
             // With the sticky bit set, .Trash itself is acceptable, and the owner of the folder
             // inside is the only thing left to refuse.
             ASSERT_EQ(::chmod((volume + "/.Trash").constData(), 01777), 0);
             // Done last, after the item was created. Giving a folder to another user needs
             // privileges, so this step fails for an ordinary user.
             ASSERT_EQ(::chown((volume + "/.Trash/" + uid).constData(), kOtherUser, kOtherUser), 0);
         },
         {"vol/.Trash/" + uid + "/files/item"},
         {},
         nullptr},
        {".Trash-<uid> of someone else",
         [&](const QByteArray& volume, const QByteArray&) {
             makeFileAt(volume + "/.Trash-" + uid + "/files/item");
             ASSERT_EQ(::chown((volume + "/.Trash-" + uid).constData(), kOtherUser, kOtherUser), 0);
         },
         {"vol/.Trash-" + uid + "/files/item"},
         {},
         nullptr},
        {"a link inside files/ goes itself",
         [&](const QByteArray& volume, const QByteArray& victim) {
             makeFileAt(volume + "/.Trash-" + uid + "/files/real");
             makeFileAt(volume + "/.Trash-" + uid + "/info/real.trashinfo");
             makeFileAt(volume + "/.Trash-" + uid + "/info/to-victim.trashinfo");
             // A link is an item like others here: it goes away itself, and the victim's files
             // behind it stay.
             linkAt(victim, volume + "/.Trash-" + uid + "/files/to-victim");
         },
         {},
         {"vol/.Trash-" + uid + "/files/real", "vol/.Trash-" + uid + "/files/to-victim", "vol/.Trash-" + uid + "/info/real.trashinfo",
          "vol/.Trash-" + uid + "/info/to-victim.trashinfo"},
         nullptr},
        {"files/ itself a link: reported, and its records kept",
         [&](const QByteArray& volume, const QByteArray& victim) {
             // Since files/ could not be emptied, the records must stay too: without them nobody
             // could tell where the items came from.
             makeFileAt(volume + "/.Trash-" + uid + "/info/precious.trashinfo");
             linkAt(victim + "/files", volume + "/.Trash-" + uid + "/files");
         },
         {"vol/.Trash-" + uid + "/files", "vol/.Trash-" + uid + "/info/precious.trashinfo"},
         {},
         "files is a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox sandbox;
        sandbox.useStandins({QStringLiteral("gio")});
        // gio answers success and does nothing, so whatever disappears was removed by the code
        // under test.
        sandbox.answerAnything(QStringLiteral("gio"), {}, 0);
        const QByteArray root = QFile::encodeName(sandbox.root());
        const QByteArray volume = root + "/vol";
        const QByteArray victim = root + "/victim";
        makeFolderAt(volume);
        sandbox.writeFile(QStringLiteral("proc/self/mounts"), "/dev/sdb1 " + volume + " ext4 rw 0 0\n");
        sandbox.setEnv("ZELVORN_PROC_ROOT", sandbox.path(QStringLiteral("proc")));
        // Someone's files, laid out like a Trash to tempt a careless emptier.
        const QList<QByteArray> precious{"victim/files/precious", "victim/info/precious.trashinfo", "victim/" + uid + "/files/precious"};
        for (const QByteArray& path : precious)
            makeFileAt(root + "/" + path);
        // The home Trash is emptied whatever stands on the volume.
        const QList<QByteArray> homeItems{"data/Trash/files/old", "data/Trash/info/old.trashinfo"};
        for (const QByteArray& path : homeItems)
            makeFileAt(root + "/" + path);
        c.arrange(volume, victim);

        const Result result = FullDiskAccessAuthorizer::emptyTrash(1500).result;
        if (c.failure) {
            EXPECT_FALSE(result.ok());
            EXPECT_TRUE(result.message().contains(QString::fromUtf8(c.failure))) << result.describe().toStdString();
        } else {
            EXPECT_TRUE(result.ok()) << result.describe().toStdString();
        }
        // present() does not follow links, so a planted link listed in stays has to be there
        // itself.
        for (const QByteArray& path : precious + c.stays)
            EXPECT_TRUE(present(root + "/" + path)) << "gone: " << path.toStdString();
        for (const QByteArray& path : homeItems + c.goes)
            EXPECT_FALSE(present(root + "/" + path)) << "still there: " << path.toStdString();
    }
}

// Each case prepares a fresh tmpfs volume differently and trashes a file and a dangling link on it
// with the real program. Either both land in the expected folder on the volume, or nothing moves
// and the reason is printed.
TEST(TrashVolumeTest, ItemsOnAnotherFileSystemGoToItsOwnTrash)
{
    // $1 the program, $2 where the volume is mounted, $3 where what is on
    // it is copied out to be looked at once the namespace is gone.
    const QString head = QStringLiteral("set -e\n"
                                        "mount -t tmpfs tmpfs \"$2\"\n"
                                        "mkdir \"$2/sub dir\"\n"
                                        "echo photo > \"$2/sub dir/photo\"\n"
                                        "ln -s /nowhere \"$2/link\"\n");
    // The || keeps set -e from ending the script when the program fails, so its status is printed
    // and the copy is still made. cp -a keeps modes and links, and the "/." takes hidden entries
    // such as .Trash-0 along.
    const QString tail = QStringLiteral("status=0\n"
                                        "\"$1\" trash \"$2/sub dir/photo\" \"$2/link\" || status=$?\n"
                                        "echo \"status=$status\"\n"
                                        "cp -a \"$2/.\" \"$3/\"\n");
    struct Case {
        const char* what;
        QString arrange;
        // The Trash folder expected to be used (the user is 0 in the
        // namespace), or null when nothing may move.
        const char* trash;
        const char* refusal;
    };
    // Without a shared .Trash that has the sticky bit, the user's own .Trash-0 is the next choice.
    // If that one is unfit, the program must refuse and not fall back to the home Trash.
    const QList<Case> cases{
        {"a volume without a Trash: the user's own is made", {}, ".Trash-0", nullptr},
        {"a shared .Trash with the sticky bit: the user's folder in it", QStringLiteral("mkdir -m 1777 \"$2/.Trash\"\n"), ".Trash/0",
         nullptr},
        {"a .Trash without the sticky bit is passed by", QStringLiteral("mkdir \"$2/.Trash\"\n"), ".Trash-0", nullptr},
        {"a .Trash-0 planted as a link: nothing moves", QStringLiteral("mkdir \"$2/victim\"\nln -s victim \"$2/.Trash-0\"\n"), nullptr,
         "is a link"},
        {"another file system mounted on .Trash-0: nothing moves",
         QStringLiteral("mkdir \"$2/.Trash-0\"\nmount -t tmpfs tmpfs \"$2/.Trash-0\"\n"), nullptr, "another file system"},
        {"a read-only volume: nothing moves, nothing is copied home", QStringLiteral("mount -o remount,ro \"$2\"\n"), nullptr,
         "Read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox sandbox;
        const QString volume = sandbox.path(QStringLiteral("volume"));
        const QString out = sandbox.path(QStringLiteral("out"));
        // Both folders must exist beforehand: one is the mount point, the other receives the copy.
        QDir().mkpath(volume);
        QDir().mkpath(out);
        const auto run = TreeFixtures::inMountNamespace(head + c.arrange + tail, {zelvornExecutable(), volume, out});
        // Where the system allows no mount namespace, the whole test is skipped, not just this
        // case.
        if (!run.ran)
            GTEST_SKIP() << "no mount namespace here: " << run.output.constData();
        // This is the script's own exit code, which shows that the setup worked. The program's
        // status is found in the output.
        ASSERT_EQ(run.exitCode, 0) << run.output.constData();
        // In no case may an item end up in the home Trash, which would mean copying it across file
        // systems.
        EXPECT_TRUE(rawNames(QFile::encodeName(sandbox.path(QStringLiteral("data/Trash/files")))).isEmpty());
        const QByteArray copy = QFile::encodeName(out);
        if (!c.trash) {
            EXPECT_TRUE(run.output.contains("status=1")) << run.output.constData();
            EXPECT_TRUE(run.output.contains(c.refusal)) << run.output.constData();
            EXPECT_TRUE(present(copy + "/sub dir/photo"));
            EXPECT_TRUE(present(copy + "/link"));
            // Matters for the planted link, whose target must have received nothing. In the other
            // cases victim does not exist, and rawNames() gives an empty list for that too.
            EXPECT_TRUE(rawNames(copy + "/victim").isEmpty());
            continue;
        }
        EXPECT_TRUE(run.output.contains("status=0")) << run.output.constData();
        const QByteArray trash = copy + "/" + c.trash;
        struct stat info {};
        ASSERT_EQ(::lstat(trash.constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // Only the owner may look into the folder: 0700, with no special bits. lstat() and S_ISDIR
        // before it rule out a link.
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        EXPECT_FALSE(present(copy + "/sub dir/photo"));
        QFile photo(QFile::decodeName(trash + "/files/photo"));
        ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
        EXPECT_EQ(photo.readAll(), "photo\n");
        // The link was moved as a link. Its target does not exist, so following it would have
        // failed.
        EXPECT_EQ(QFileInfo(QFile::decodeName(trash + "/files/link")).symLinkTarget(), QStringLiteral("/nowhere"));
        // Records beside a top folder are relative to it.
        const TrashInfo record = readInfo(trash + "/info/photo.trashinfo");
        // The home Trash records absolute paths; here the path starts below the volume's top, so
        // the record stays right wherever the volume is mounted. Encoding turns the space into %20
        // and keeps the slash.
        EXPECT_EQ(record.path, "sub dir/photo");
        EXPECT_TRUE(record.text.contains("\nPath=sub%20dir/photo\n")) << record.text.constData();
        EXPECT_TRUE(record.deleted.isValid());
        EXPECT_EQ(readInfo(trash + "/info/link.trashinfo").path, "link");
        // Concerns the .Trash without the sticky bit: it exists but must have been left empty. The
        // QByteArray makes the comparison look at the text and not at the pointers.
        if (present(copy + "/.Trash") && QByteArray(c.trash) != ".Trash/0") {
            EXPECT_TRUE(rawNames(copy + "/.Trash").isEmpty());
        }
    }
}

// One trashed folder cannot be removed completely because another file system is mounted inside
// it. The rest has to go, the foreign file must stay readable, and the record is kept for as long
// as something of its item is left.
TEST(TrashVolumeTest, WhatCannotBeRemovedStaysWithItsRecordAndIsReported)
{
    Sandbox sandbox;
    sandbox.useStandins({QStringLiteral("gio")});
    sandbox.answerAnything(QStringLiteral("gio"), {}, 0);
    const QString volume = sandbox.path(QStringLiteral("volume"));
    const QString out = sandbox.path(QStringLiteral("out"));
    QDir().mkpath(volume);
    QDir().mkpath(out);
    // The program learns of the volume from this table, so the path has to be the one the script
    // mounts on.
    sandbox.writeFile(QStringLiteral("proc/self/mounts"), "tmpfs " + QFile::encodeName(volume) + " tmpfs rw 0 0\n");
    sandbox.setEnv("ZELVORN_PROC_ROOT", sandbox.path(QStringLiteral("proc")));
    // A trashed folder with another file system mounted inside it.
    const QString script = QStringLiteral("set -e\n"
                                          "mount -t tmpfs tmpfs \"$2\"\n"
                                          "t=\"$2/.Trash-0\"\n"
                                          "mkdir -p \"$t/files/album/mnt\" \"$t/info\"\n"
                                          "echo song > \"$t/files/album/song\"\n"
                                          "echo loose > \"$t/files/loose\"\n"
                                          "printf '[Trash Info]\\nPath=album\\n' > \"$t/info/album.trashinfo\"\n"
                                          "printf '[Trash Info]\\nPath=loose\\n' > \"$t/info/loose.trashinfo\"\n"
                                          "mount -t tmpfs tmpfs \"$t/files/album/mnt\"\n"
                                          "echo theirs > \"$t/files/album/mnt/theirs\"\n"
                                          "status=0\n"
                                          "\"$1\" empty-trash --yes || status=$?\n"
                                          "echo \"status=$status\"\n"
                                          "cat \"$t/files/album/mnt/theirs\"\n"
                                          "umount \"$t/files/album/mnt\"\n"
                                          "cp -a \"$2/.\" \"$3/\"\n");
    // The script reads theirs after the emptying and while it is still mounted, then unmounts it
    // before copying. The copy therefore holds mnt as a bare mount point, without the file.
    const auto run = TreeFixtures::inMountNamespace(script, {zelvornExecutable(), volume, out});
    if (!run.ran)
        GTEST_SKIP() << "no mount namespace here: " << run.output.constData();
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    // The program itself reports 1 although it removed part of the items; what stayed behind
    // decides.
    EXPECT_TRUE(run.output.contains("status=1")) << run.output.constData();
    EXPECT_TRUE(run.output.contains("files/album")) << run.output.constData();
    EXPECT_TRUE(run.output.contains("another file system is mounted there")) << run.output.constData();
    // Printed by cat after the emptying, which proves that the file on the inner file system was
    // not deleted.
    EXPECT_TRUE(run.output.contains("theirs\n")) << run.output.constData();
    const QByteArray trash = QFile::encodeName(out) + "/.Trash-0";
    EXPECT_TRUE(present(trash + "/files/album/mnt"));
    // Within album, what could be removed is gone: the mount holds back only itself and the folder
    // around it.
    EXPECT_FALSE(present(trash + "/files/album/song"));
    EXPECT_FALSE(present(trash + "/files/loose"));
    // The two records part ways here: loose is gone and so is its record, while album still exists
    // and keeps the one that names its origin.
    EXPECT_FALSE(present(trash + "/info/loose.trashinfo"));
    EXPECT_TRUE(present(trash + "/info/album.trashinfo"));
}

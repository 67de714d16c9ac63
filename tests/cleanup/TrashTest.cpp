#include "ScanFixture.h"
#include "TrashFixture.h"

#include "cleanup/Controller.h"
#include "cleanup/FullDiskAccessAuthorizer.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

// Trashes a folder, a file with an odd name and a link, then puts them back using nothing but the
// records, as a desktop would.
TEST(TrashTest, TrashedItemsCanBePutBackWhereTheyWere)
{
    Sandbox sandbox;
    const QString root = sandbox.path(QStringLiteral("dl"));
    makeFile(root + QStringLiteral("/folder/inner"), 7);
    makeFile(root + QStringLiteral("/plain"), 3);
    // The byte 0xff cannot occur in UTF-8, so this path is kept as bytes and not as a QString. The
    // space also ends the hex escape, which would otherwise swallow following hex digits.
    const QByteArray odd = QFile::encodeName(root) + "/bad-\xff name";
    // creat() returns -1 on failure and close(-1) fails too, so this one check covers both calls.
    ASSERT_EQ(::close(::creat(odd.constData(), 0644)), 0);
    const QByteArray link = QFile::encodeName(root + QStringLiteral("/link"));
    ASSERT_EQ(::symlink(QFile::encodeName(root + QStringLiteral("/plain")).constData(), link.constData()), 0);
    // A record holds whole seconds, so an item trashed at 12:00:00.9 is dated 12:00:00. The two
    // seconds of slack keep that from looking earlier than the start.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);

    for (const QByteArray& path : {QFile::encodeName(root + QStringLiteral("/folder")), odd, link})
        ASSERT_TRUE(Controller::trashPath(path).ok()) << path.toStdString();
    // Trashing a missing path on its own is an error, whereas a removal run lets such an item
    // leave the tree. It must add no record either: three are expected below.
    EXPECT_FALSE(Controller::trashPath(QFile::encodeName(root + QStringLiteral("/missing"))).ok());

    const QByteArray trash = QFile::encodeName(sandbox.path(QStringLiteral("data/Trash")));
    // The link went as a link; what it points to stayed.
    EXPECT_TRUE(QFileInfo(QFile::decodeName(trash + "/files/link")).isSymLink());
    EXPECT_EQ(QFileInfo(QFile::decodeName(trash + "/files/link")).symLinkTarget(), root + QStringLiteral("/plain"));
    EXPECT_EQ(QFileInfo(root + QStringLiteral("/plain")).size(), 3);
    const TrashInfo folder = readInfo(trash + "/info/folder.trashinfo");
    EXPECT_TRUE(folder.text.startsWith("[Trash Info]\nPath=")) << folder.text.toStdString();
    EXPECT_GE(folder.deleted, before);
    EXPECT_LE(folder.deleted, QDateTime::currentDateTime().addSecs(2));
    // In the record the path is percent-encoded, 0xff as %FF and the space as %20, while the
    // record's own file name keeps the raw bytes.
    EXPECT_TRUE(readInfo(trash + "/info/bad-\xff name.trashinfo").text.contains("/bad-%FF%20name\n"));
    const QList<QByteArray> infos = rawNames(trash + "/info");
    EXPECT_EQ(infos.size(), 3);

    // Restoring is moving the file back to the recorded path.
    for (const QByteArray& name : infos) {
        const TrashInfo entry = readInfo(trash + "/info/" + name);
        // ".trashinfo" is 10 bytes long, so folder.trashinfo leads back to files/folder.
        const QByteArray stored = trash + "/files/" + name.chopped(10);
        // rename() works only within one file system, which holds here because both ends lie in
        // the sandbox.
        ASSERT_EQ(::rename(stored.constData(), entry.path.constData()), 0) << entry.path.toStdString();
    }
    EXPECT_EQ(QFileInfo(root + QStringLiteral("/folder/inner")).size(), 7);
    EXPECT_TRUE(present(odd));
    EXPECT_TRUE(QFileInfo(QFile::decodeName(link)).isSymLink());
}

// Trashes two files in turn from the same path, once with a short and once with a very long name.
// The differing contents show afterward that neither replaced the other.
TEST(TrashTest, NamesInTheTrashNeverCollideAndAlwaysFit)
{
    Sandbox sandbox;
    const QByteArray root = QFile::encodeName(sandbox.path(QStringLiteral("dl")));
    QDir().mkpath(QFile::decodeName(root));
    // 250 bytes of two-byte characters: its record's name must be cut, and
    // never inside a character.
    QByteArray longName;
    // 125 times 2 bytes make 250, which is a valid file name, but with the 10 bytes of
    // ".trashinfo" it would be 260, above the limit of 255.
    for (int i = 0; i < 125; ++i)
        longName += "\xc3\xa9";
    for (const QByteArray& name : {QByteArray("twice"), longName}) {
        for (const char round : {'1', '2'}) {
            QFile file(QFile::decodeName(root + "/" + name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1, round));
            file.close();
            const Result trashed = Controller::trashPath(root + "/" + name);
            ASSERT_TRUE(trashed.ok()) << trashed.describe().toStdString();
        }
    }
    const QByteArray trash = QFile::encodeName(sandbox.path(QStringLiteral("data/Trash")));
    const QList<QByteArray> stored = rawNames(trash + "/files");
    ASSERT_EQ(stored.size(), 4);
    // Groups the contents by the original path in the record, because the stored names were
    // changed to keep them apart.
    QHash<QByteArray, QSet<QByteArray>> contents;
    for (const QByteArray& name : stored) {
        SCOPED_TRACE(name.toStdString());
        // The stored name may have 245 bytes at most, so that its record's name still fits.
        EXPECT_LE(name.size() + 10, 255);
        // Decoding turns a character cut in half into a replacement character, so the bytes would
        // differ after the way there and back.
        EXPECT_EQ(QString::fromUtf8(name).toUtf8(), name);
        const QByteArray original = readInfo(trash + "/info/" + name + ".trashinfo").path;
        QFile file(QFile::decodeName(trash + "/files/" + name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        contents[original] << file.readAll();
    }
    // A set with both digits proves two things: no file was overwritten, and each record leads to
    // its own file with the uncut original path.
    const QSet<QByteArray> both{"1", "2"};
    EXPECT_EQ(contents.value(root + "/twice"), both);
    EXPECT_EQ(contents.value(root + "/" + longName), both);
}

TEST(TrashTest, EmptyingFinishesWhatTheDesktopLeft)
{
    struct Case {
        const char* what;
        int gioStatus;
        QByteArray gioError;
    };
    // Where no Trash service runs, gio either says so or answers 0 and
    // does nothing; the Trash is emptied here either way.
    const QList<Case> cases{
        {"gio says no Trash service runs", 1, "gio: Operation not supported\n"},
        {"gio answers 0 and does nothing", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox sandbox;
        sandbox.useStandins({QStringLiteral("gio")});
        sandbox.answerAnything(QStringLiteral("gio"), {}, c.gioStatus, c.gioError);
        const QString uid = QString::number(getuid());
        const QString volume = sandbox.path(QStringLiteral("media/My Stick"));
        // The mount table separates its fields with spaces, so a space within a path is written as
        // \040: "My Stick" appears as My\040Stick.
        sandbox.writeFile(QStringLiteral("proc/self/mounts"),
                          "/dev/sdb1 " + QFile::encodeName(volume).replace(" ", "\\040") + " vfat rw 0 0\n");
        sandbox.setEnv("ZELVORN_PROC_ROOT", sandbox.path(QStringLiteral("proc")));
        makeFile(sandbox.path(QStringLiteral("data/Trash/files/old/a")), 5);
        // Five bytes are too few for a record's header, so emptying must not depend on records
        // that can be parsed.
        makeFile(sandbox.path(QStringLiteral("data/Trash/info/old.trashinfo")), 5);
        makeFile(sandbox.path(QStringLiteral("data/Trash/expunged/half-gone")), 5);
        makeFile(volume + QStringLiteral("/.Trash-") + uid + QStringLiteral("/files/photo"), 5);
        makeFile(volume + QStringLiteral("/.Trash/") + uid + QStringLiteral("/files/video"), 5);
        // The shared .Trash is used only with the sticky bit set, so without this the video would
        // stay.
        ASSERT_EQ(::chmod(QFile::encodeName(volume + QStringLiteral("/.Trash")).constData(), 01777), 0);
        // Lies beside the Trash folders on the volume and must survive.
        makeFile(volume + QStringLiteral("/keep"), 5);

        const FullDiskAccessAuthorizer::EmptyTrashOutcome outcome = FullDiskAccessAuthorizer::emptyTrash(1500);
        EXPECT_FALSE(outcome.needsFullDiskAccess);
        EXPECT_TRUE(outcome.result.ok()) << outcome.result.describe().toStdString();
        // The desktop is asked once and with exactly these arguments, even when it then reports an
        // error.
        EXPECT_EQ(sandbox.callsOf(QStringLiteral("gio")), (QList<QStringList>{{QStringLiteral("trash"), QStringLiteral("--empty")}}));
        for (const QString& part : {QStringLiteral("files"), QStringLiteral("info"), QStringLiteral("expunged")})
            EXPECT_TRUE(QDir(sandbox.path(QStringLiteral("data/Trash/")) + part).isEmpty()) << part.toStdString();
        EXPECT_TRUE(QDir(volume + QStringLiteral("/.Trash-") + uid + QStringLiteral("/files")).isEmpty());
        EXPECT_TRUE(QDir(volume + QStringLiteral("/.Trash/") + uid + QStringLiteral("/files")).isEmpty());
        EXPECT_TRUE(QFileInfo::exists(volume + QStringLiteral("/keep")));
    }
}

// Below version 1014 no access is needed and no script runs. From there on, a readable Safari
// folder stands for granted access; without it the call reports the need and leaves the Trash as
// it is.
TEST(TrashTest, EmptyingOnMacNeedsFullDiskAccessFromVersion1014)
{
    struct Case {
        const char* what;
        bool safariListable;
        qint32 version;
        bool needsAccess;
        bool runsScript;
    };
    const QList<Case> cases{
        {"old system", false, 1013, false, false},
        {"access granted", true, 1500, false, true},
        {"no access", false, 1500, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox sandbox(QStringLiteral("macos"));
        sandbox.useStandins({QStringLiteral("/usr/bin/osascript")});
        makeFile(QDir::homePath() + QStringLiteral("/.Trash/old"), 1);
        // Leaving the folder out altogether is how the case without access is played.
        if (c.safariListable)
            makeFile(QDir::homePath() + QStringLiteral("/Library/Safari/History.db"), 1);
        const FullDiskAccessAuthorizer::EmptyTrashOutcome outcome = FullDiskAccessAuthorizer::emptyTrash(c.version);
        EXPECT_EQ(outcome.needsFullDiskAccess, c.needsAccess);
        EXPECT_EQ(sandbox.callsOf(QStringLiteral("osascript")).size(), c.runsScript ? 1 : 0);
        // Looks at the .Trash folder itself, not at the file in it: it is gone exactly when no
        // access was missing.
        EXPECT_EQ(QFileInfo::exists(QDir::homePath() + QStringLiteral("/.Trash")), c.needsAccess);
    }
}

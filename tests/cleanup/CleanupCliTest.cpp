#include "ScanFixture.h"
#include "TrashFixture.h"

#include "support/RunZelvorn.h"
#include "cleanup/SystemFolder.h"
#include "base/InterfaceLanguage.h"
#include "support/Sandbox.h"
#include "support/TreeFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

TEST(CleanupCliTest, ScanPrintsTheTreeLargestFirst)
{
    Sandbox sandbox;
    const QString downloads = QDir::homePath() + QStringLiteral("/Downloads");
    makeFile(downloads + QStringLiteral("/movies/a.mkv"), 3000);
    makeFile(downloads + QStringLiteral("/movies/deep/b.mkv"), 1000);
    makeFile(downloads + QStringLiteral("/notes.txt"), 2500);

    // Without a path it scans the Downloads folder.
    const ZelvornRun plain = runZelvorn({QStringLiteral("scan")});
    EXPECT_EQ(plain.status, 0) << plain.err.toStdString();
    // A KB is 1000 bytes here: movies holds 3000 + 1000 = 4000 bytes, shown as 4.00 KB and placed
    // above the 2500 of notes.txt. Each level is indented by two spaces, and folders end in a
    // slash.
    EXPECT_EQ(plain.out, QStringLiteral("4.00 KB  movies/\n"
                                        "  3.00 KB  a.mkv\n"
                                        "  1.00 KB  deep/\n"
                                        "    1.00 KB  b.mkv\n"
                                        "2.50 KB  notes.txt\n"));

    const ZelvornRun json = runZelvorn({QStringLiteral("scan"), downloads, QStringLiteral("--json"), QStringLiteral("--depth"), QStringLiteral("1")});
    EXPECT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonArray roots = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(roots.size(), 2) << json.out.toStdString();
    const QJsonObject movies = roots.at(0).toObject();
    EXPECT_EQ(movies[QStringLiteral("name")], QStringLiteral("movies"));
    EXPECT_EQ(movies[QStringLiteral("path")], downloads + QStringLiteral("/movies"));
    EXPECT_EQ(movies[QStringLiteral("isDirectory")], true);
    // --depth limits what is printed, not what is added up: b.mkv lies below the limit, yet its
    // 1000 bytes are in the 4000.
    EXPECT_EQ(movies[QStringLiteral("size")].toInteger(), 4000);
    const QJsonArray children = movies[QStringLiteral("children")].toArray();
    ASSERT_EQ(children.size(), 2);
    // deep comes second because its 1000 bytes are fewer than the 3000 of a.mkv.
    EXPECT_EQ(children.at(1)[QStringLiteral("name")], QStringLiteral("deep"));
    EXPECT_TRUE(children.at(1)[QStringLiteral("children")].toArray().isEmpty()); // below --depth
    EXPECT_EQ(roots.at(1)[QStringLiteral("isDirectory")], false);
}

TEST(CleanupCliTest, BadArgumentsAndMissingPathsFail)
{
    Sandbox sandbox;
    struct Case {
        QStringList arguments;
        int status; // 2: the command line is wrong; 1: what it names is not there
    };
    // trash without a path and empty-trash without --yes count as wrong command lines, just like
    // an unknown option or a depth that is negative or no number.
    const QList<Case> cases{
        {{QStringLiteral("scan"), sandbox.path(QStringLiteral("missing"))}, 1},
        {{QStringLiteral("scan"), QStringLiteral("--depth"), QStringLiteral("x")}, 2},
        {{QStringLiteral("scan"), QStringLiteral("--depth"), QStringLiteral("-1")}, 2},
        {{QStringLiteral("scan"), QStringLiteral("--bogus")}, 2},
        {{QStringLiteral("trash")}, 2},
        {{QStringLiteral("empty-trash")}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ZelvornRun run = runZelvorn(c.arguments);
        EXPECT_EQ(run.status, c.status);
        // Errors go to the error stream alone, so a caller that reads the output never takes a
        // message for a result.
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(run.err.isEmpty());
    }
    // Here --depth has no value at all, and the error text has to carry the option's description
    // with its default.
    EXPECT_TRUE(runZelvorn({QStringLiteral("scan"), QStringLiteral("--depth")}).err.contains(QStringLiteral("default: every level")));
}

TEST(CleanupCliTest, TrashMovesWhatItCanAndRefusesProtectedPaths)
{
    Sandbox sandbox;
    const QString file = makeFile(sandbox.path(QStringLiteral("work/old.iso")), 10);
    // The folder has to exist, or trash would turn it down as missing and the protection would go
    // untested.
    QDir().mkpath(QDir::homePath() + QStringLiteral("/Downloads"));

    // One path that can go, one protected and one missing. The slash at the end of Downloads must
    // not hide that it is the protected folder.
    const ZelvornRun run = runZelvorn({QStringLiteral("trash"), file, QDir::homePath() + QStringLiteral("/Downloads/"),
                                       sandbox.path(QStringLiteral("work/missing"))});
    // One refused path is enough for status 1, although the first file has been moved by then.
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(sandbox.path(QStringLiteral("data/Trash/files/old.iso"))));
    EXPECT_TRUE(QFileInfo::exists(QDir::homePath() + QStringLiteral("/Downloads")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("protected"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("does not exist"))) << run.err.toStdString();

    const QString another = makeFile(sandbox.path(QStringLiteral("work/another")), 1);
    // With no refused path in the list the status is 0, so the 1 above came from the other two.
    EXPECT_EQ(runZelvorn({QStringLiteral("trash"), another}).status, 0);
}

TEST(CleanupCliTest, PathsKeepEveryByteOfTheirNames)
{
    Sandbox sandbox;
    // A folder and a file whose names are not UTF-8.
    const QByteArray folder = QFile::encodeName(sandbox.path(QStringLiteral("work"))) + "/caf\xe9";
    // The space also ends the hex escape, which would otherwise swallow any hex digits that
    // followed.
    const QByteArray file = folder + "/bad-\xff name";
    ASSERT_TRUE(QDir().mkpath(sandbox.path(QStringLiteral("work"))));
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    ASSERT_EQ(::close(::creat(file.constData(), 0644)), 0);

    const ZelvornRun scan = runZelvornWithBytes({"scan", folder});
    EXPECT_EQ(scan.status, 0) << scan.err.toStdString();
    const ZelvornRun trash = runZelvornWithBytes({"trash", file});
    EXPECT_EQ(trash.status, 0) << trash.err.toStdString();
    EXPECT_FALSE(present(file));
    const QByteArray trashFolder = QFile::encodeName(sandbox.path(QStringLiteral("data/Trash")));
    EXPECT_TRUE(present(trashFolder + "/files/bad-\xff name"));
    const TrashInfo record = readInfo(trashFolder + "/info/bad-\xff name.trashinfo");
    // The record keeps the original path percent-encoded, with only the slashes left alone among
    // reserved characters: the byte ff is written as %FF and the space as %20.
    EXPECT_TRUE(record.text.contains("\nPath=" + file.toPercentEncoding("/") + "\n")) << record.text.toStdString();
    EXPECT_EQ(record.path, file);
}

TEST(CleanupCliTest, EmptyTrashNeedsConfirmation)
{
    Sandbox sandbox;
    sandbox.useStandins({QStringLiteral("gio")});
    sandbox.answerAnything(QStringLiteral("gio"), {}, 0);
    // An empty mount table in a made-up proc folder keeps the machine's own mounts out of the
    // test.
    sandbox.writeFile(QStringLiteral("proc/self/mounts"), {});
    sandbox.setEnv("ZELVORN_PROC_ROOT", sandbox.path(QStringLiteral("proc")));
    EXPECT_EQ(runZelvorn({QStringLiteral("empty-trash")}).status, 2);
    // Checked between the two runs, so the single call counted at the end belongs to the run with
    // --yes.
    EXPECT_TRUE(sandbox.callsOf(QStringLiteral("gio")).isEmpty());
    EXPECT_EQ(runZelvorn({QStringLiteral("empty-trash"), QStringLiteral("--yes")}).status, 0);
    EXPECT_EQ(sandbox.callsOf(QStringLiteral("gio")).size(), 1);
}

TEST(CleanupCliTest, TheDefaultScanRefusesADownloadFolderThatIsTheHome)
{
    Sandbox sandbox;
    makeFile(QDir::homePath() + QStringLiteral("/.ssh/id_ed25519"), 10);
    // This is the file in which a desktop names its user folders. The entry makes the default scan
    // folder the home itself.
    sandbox.writeFile(QStringLiteral("config/user-dirs.dirs"), "XDG_DOWNLOAD_DIR=\"$HOME\"\n");
    const ZelvornRun refused = runZelvorn({QStringLiteral("scan")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    // In the command line's English.
    InterfaceLanguage::installForCommandLine();
    EXPECT_EQ(refused.err.trimmed(), QStringLiteral("zelvorn: ") + SystemFolder::whyNotToClean(QDir::homePath()));
    EXPECT_TRUE(refused.err.contains(QStringLiteral("home"))) << refused.err.toStdString();
    // Naming a folder only reads it.
    EXPECT_EQ(runZelvorn({QStringLiteral("scan"), QDir::homePath(), QStringLiteral("--depth"), QStringLiteral("0")}).status, 0);
}

TEST(CleanupCliTest, DeepTreesOddNamesAndUnreadableFoldersArePrintedAsTheyAre)
{
    Sandbox sandbox;
    const QString root = sandbox.path(QStringLiteral("dl"));
    QDir().mkpath(root);
    // The chain is far deeper than a recursive walk could be expected to survive, and its 1234
    // bytes are what every size check on it looks for.
    TreeFixtures::makeDeepTree(root, QStringLiteral("deep"), 30'000, 1234);
    const QByteArray odd = QFile::encodeName(root) + "/bad-\xff\xfe name";
    ASSERT_EQ(::close(::creat(odd.constData(), 0644)), 0);

    const ZelvornRun top = runZelvorn({QStringLiteral("scan"), root, QStringLiteral("--json"), QStringLiteral("--depth"), QStringLiteral("0")});
    ASSERT_EQ(top.status, 0) << top.err.toStdString();
    const QJsonArray roots = QJsonDocument::fromJson(top.out.toUtf8()).array();
    ASSERT_EQ(roots.size(), 2) << top.out.left(300).toStdString();
    // Largest first puts deep at the top, since the oddly named file is empty.
    EXPECT_EQ(roots.at(0)[QStringLiteral("name")], QStringLiteral("deep"));
    EXPECT_EQ(roots.at(0)[QStringLiteral("size")].toInteger(), 1234);
    // pathBytes appears just for a path that text cannot hold, so an ordinary entry must not have
    // it.
    EXPECT_FALSE(roots.at(0).toObject().contains(QStringLiteral("pathBytes")));
    // A name that is not UTF-8 can be found again from its bytes.
    EXPECT_EQ(QByteArray::fromPercentEncoding(roots.at(1)[QStringLiteral("pathBytes")].toString().toLatin1()), odd);

    // All thirty thousand levels without running out of stack (as JSON, each
    // node's path would make the answer grow with the square of the depth).
    const ZelvornRun whole = runZelvorn({QStringLiteral("scan"), root});
    EXPECT_EQ(whole.status, 0) << whole.err.toStdString();
    // A line this deep carries its level as a number, and 1234 bytes are cut to 1.23 KB.
    EXPECT_TRUE(whole.out.contains(QStringLiteral("(level 30000) 1.23 KB  bottom\n"))) << whole.out.right(300).toStdString();

    // Folders the scan cannot read are counted, never taken as empty. The
    // superuser reads everything, so as the superuser the scan runs as nobody.
    QStringList asNobody;
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            GTEST_SKIP() << "no setpriv here to run the scan as nobody";
        // The group list is cleared too, or the scan would keep the superuser's extra groups and
        // might read through them.
        asNobody = {setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
    }
    const QString mixed = sandbox.path(QStringLiteral("mixed"));
    makeFile(mixed + QStringLiteral("/open/file"), 5);
    makeFile(mixed + QStringLiteral("/locked/secret"), 50);
    makeFile(mixed + QStringLiteral("/open/locked too/secret"), 50);
    // The other user has to be able to pass through the sandbox's root to reach the tree at all.
    QFile::setPermissions(sandbox.root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // Locked only after the files are in place, because an ordinary user could not create them
    // afterwards. Write permission alone lets even the owner neither list nor enter the folder.
    for (const QString& locked : {mixed + QStringLiteral("/locked"), mixed + QStringLiteral("/open/locked too")})
        QFile::setPermissions(locked, QFile::WriteOwner);
    const ZelvornRun run = runZelvornUnder(asNobody, {QStringLiteral("scan"), mixed, QStringLiteral("--json")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("2 folders could not be read"))) << run.err.toStdString();
    const QJsonArray seen = QJsonDocument::fromJson(run.out.toUtf8()).array();
    ASSERT_EQ(seen.size(), 2) << run.out.toStdString();
    // open comes first with the 5 bytes that could be read. The 50 bytes in its locked subfolder
    // are not in the sum, which is why the warning above matters.
    EXPECT_EQ(seen.at(0)[QStringLiteral("size")].toInteger(), 5);
}

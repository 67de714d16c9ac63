// One home set up the way people's homes and attackers' traps really are,
// driven through the command line as a user would, and checked afterwards
// for exactly what is left on disk.
#include "FixtureHome.h"

#include "support/RunZelvorn.h"
#include "support/TreeFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every path below root, relative to it, links not followed; the inside of
// a folder named "deep" is left out (paths there are too long to name), and
// so are names that are not UTF-8, which Qt cannot name either.
QSet<QString> snapshot(const QString& root)
{
    QSet<QString> paths;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QLatin1String("/deep/")))
            paths.insert(QDir(root).relativeFilePath(path));
    }
    return paths;
}

// The path and everything below it, relative to root.
QSet<QString> below(const QString& root, const QString& path)
{
    QSet<QString> paths{QDir(root).relativeFilePath(path)};
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.insert(QDir(root).relativeFilePath(it.next()));
    return paths;
}

// Runs zelvorn with a bind mount of source on target, in a mount namespace
// of its own: the mount vanishes with it and never touches the machine.
QStringList withBindMount(const QString& source, const QString& target)
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    return {unshare, QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"), QStringLiteral("sh"),
            QStringLiteral("-c"), QStringLiteral("mount --bind \"$1\" \"$2\" && shift 2 && exec \"$@\""), QStringLiteral("sh"), source, target};
}

} // namespace

TEST(HostileHomeTest, AWholeRunRemovesWhatWasChosenAndSaysWhatItRefused)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    const QString root = sandbox.root();
    const QString uid = QString::number(::getuid());

    // Someone else's files, reachable only through links and mounts.
    const QString victim = sandbox.path(QStringLiteral("victim/website"));
    sandbox.writeFile(QStringLiteral("victim/website/index.html"), "<h1>mine</h1>");
    const QString mounted = sandbox.path(QStringLiteral("elsewhere/photos"));
    sandbox.writeFile(QStringLiteral("elsewhere/photos/2026.jpg"), QByteArray(700, 'p'));
    // Foo's settings hold a folder another file system is mounted on.
    QDir().mkpath(fixture.config(QStringLiteral("Foo/mnt")));
    // A volume whose Trash is a link another user planted.
    const QString stick = sandbox.path(QStringLiteral("media/stick"));
    QDir().mkpath(stick);
    QFile::link(victim, stick + QStringLiteral("/.Trash-") + uid);
    sandbox.writeFile(QStringLiteral("proc/self/mounts"), "/dev/sdz1 " + QFile::encodeName(stick) + " vfat rw 0 0\n");
    sandbox.setEnv("ZELVORN_PROC_ROOT", sandbox.path(QStringLiteral("proc")));
    // Downloads: a tree deeper than any path can name, a link out, a name
    // that is not UTF-8.
    const QString downloads = fixture.home(QStringLiteral("Downloads"));
    TreeFixtures::makeDeepTree(downloads, QStringLiteral("deep"), 30'000, 4096);
    QFile::link(victim, downloads + QStringLiteral("/website"));
    const QByteArray odd = QFile::encodeName(downloads) + "/scan-\xff.bin";
    ASSERT_EQ(::close(::creat(odd.constData(), 0644)), 0);

    const QSet<QString> before = snapshot(root);
    QSet<QString> expectedGone;
    // What the review of an application would start with ticked.
    auto ticked = [&](const QString& application) {
        QSet<QString> paths;
        const ZelvornRun listed = runZelvorn({QStringLiteral("leftovers"), application, QStringLiteral("--json")});
        EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
        for (const QJsonValue& item : QJsonDocument::fromJson(listed.out.toUtf8()).array()) {
            if (item[QStringLiteral("ticked")].toBool())
                paths += below(root, item[QStringLiteral("path")].toString());
        }
        return paths;
    };

    // The catalogue: no Flatpak named "--all", no folder of two games.
    const ZelvornRun apps = runZelvorn({QStringLiteral("apps"), QStringLiteral("--json")});
    ASSERT_EQ(apps.status, 0) << apps.err.toStdString();
    for (const QJsonValue& app : QJsonDocument::fromJson(apps.out.toUtf8()).array()) {
        EXPECT_FALSE(app[QStringLiteral("bundleID")].toString().startsWith(QLatin1String("--"))) << apps.out.toStdString();
        EXPECT_NE(app[QStringLiteral("path")].toString(), fixture.games);
    }

    // Foo goes with what the review would tick; its settings folder stays,
    // held by the mount inside it, and the mounted photos are untouched.
    expectedGone += ticked(QStringLiteral("org.example.Foo"));
    expectedGone -= {QDir(root).relativeFilePath(fixture.config(QStringLiteral("Foo"))),
                     QDir(root).relativeFilePath(fixture.config(QStringLiteral("Foo/mnt")))};
    const ZelvornRun foo = runZelvornUnder(withBindMount(mounted, fixture.config(QStringLiteral("Foo/mnt"))),
                                           {QStringLiteral("uninstall"), QStringLiteral("org.example.Foo"), QStringLiteral("--yes")});
    if (foo.err.contains(QLatin1String("unshare")))
        GTEST_SKIP() << "no mount namespace here: " << foo.err.toStdString();
    EXPECT_EQ(foo.status, 1) << foo.err.toStdString();
    EXPECT_TRUE(foo.err.contains(QStringLiteral("not removed: %1: another file system is mounted here").arg(fixture.config(QStringLiteral("Foo")))))
        << foo.err.toStdString();
    EXPECT_TRUE(foo.out.contains(fixture.fooAppImage + QLatin1Char('\n'))) << foo.out.toStdString();

    // One game of a shared folder: its neighbour and the save file stay.
    expectedGone += ticked(fixture.bazFolder);
    const ZelvornRun baz = runZelvorn({QStringLiteral("uninstall"), fixture.bazFolder, QStringLiteral("--yes")});
    EXPECT_EQ(baz.status, 0) << baz.err.toStdString();
    EXPECT_TRUE(expectedGone.contains(QDir(root).relativeFilePath(fixture.bazFolder)));

    // The Downloads tree, read to the bottom without following the link.
    const ZelvornRun scan = runZelvorn({QStringLiteral("scan"), QStringLiteral("--json"), QStringLiteral("--depth"), QStringLiteral("0")});
    ASSERT_EQ(scan.status, 0) << scan.err.toStdString();
    QHash<QString, qint64> sizes;
    for (const QJsonValue& node : QJsonDocument::fromJson(scan.out.toUtf8()).array())
        sizes.insert(node[QStringLiteral("name")].toString(), node[QStringLiteral("size")].toInteger());
    EXPECT_EQ(sizes.value(QStringLiteral("deep")), 4096);
    EXPECT_EQ(sizes.value(QStringLiteral("website")), QFile::encodeName(victim).size()) << "a link counts as itself";

    // Two documents to the Trash, one named in bytes; then the Trash is
    // emptied, the planted link on the stick left alone.
    const QString report = fixture.home(QStringLiteral("Downloads/Foo Report.pdf"));
    const ZelvornRun trash = runZelvornWithBytes({"trash", QFile::encodeName(report), odd});
    EXPECT_EQ(trash.status, 0) << trash.err.toStdString();
    expectedGone += QDir(root).relativeFilePath(report);
    // Qt cannot list a name that is not UTF-8: it is looked at by its bytes.
    struct stat info {};
    EXPECT_NE(::lstat(odd.constData(), &info), 0);
    const ZelvornRun emptied = runZelvorn({QStringLiteral("empty-trash"), QStringLiteral("--yes")});
    EXPECT_EQ(emptied.status, 0) << emptied.err.toStdString();

    const QSet<QString> after = snapshot(root);
    const QSet<QString> gone = before - after;
    QStringList unexpected(gone.begin(), gone.end());
    unexpected.removeIf([&](const QString& path) { return expectedGone.contains(path); });
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(QLatin1Char('\n')).toStdString();
    QStringList missed(expectedGone.begin(), expectedGone.end());
    missed.removeIf([&](const QString& path) { return gone.contains(path); });
    EXPECT_TRUE(missed.isEmpty()) << missed.join(QLatin1Char('\n')).toStdString();
    // What appeared: only the Trash's own folders, empty again.
    QStringList added;
    for (const QString& path : after - before)
        added << path;
    added.sort();
    EXPECT_EQ(added, (QStringList{QStringLiteral("data/Trash"), QStringLiteral("data/Trash/files"), QStringLiteral("data/Trash/info")}));
    EXPECT_TRUE(QFile::exists(victim + QStringLiteral("/index.html")));
    EXPECT_TRUE(QFile::exists(mounted + QStringLiteral("/2026.jpg")));
    EXPECT_TRUE(QFileInfo::exists(downloads + QStringLiteral("/deep")));
}

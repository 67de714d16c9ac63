#include "FixtureHome.h"

#include "platform/InstalledApps.h"
#include "platform/Platform.h"
#include "support/RunZelvorn.h"
#include "uninstaller/AppCatalogue.h"
#include "uninstaller/AppPaths.h"
#include "uninstaller/AsMDeleteExecutor.h"
#include "uninstaller/RelatedAppFilesScanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcomes : AsMDeleteExecutorDelegate {
    void deleteRelatedFile(const AppItemRef& item) override { removed << item->path; }
    void deleteRelatedFileFail(const AppItemRef& item, const QString&) override { failed << item->path; }
    QStringList removed;
    QStringList failed;
};

bool exists(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

AppItemRef item(const QString& path, bool application = false)
{
    auto record = std::make_shared<AMAppItem>();
    record->path = path;
    record->isApplication = application;
    return record;
}

QList<AppItemRef> groupOf(const QString& appPath)
{
    const QList<AppItemRef> catalogue = AppCatalogue::scan(PublicUtilities::applicationPaths());
    for (const AppItemRef& app : catalogue) {
        if (app->path == appPath)
            return RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*app, catalogue);
    }
    return {};
}

// pkexec that records its call like the other stand-ins and then does what
// an administrator may: make the item writable and run the tool.
void installGrantingPkexec(Sandbox& sandbox)
{
    const QString script = sandbox.writeFile(QStringLiteral("bin/pkexec"),
                                             "#!/bin/sh\n"
                                             "line=pkexec; for a in \"$@\"; do line=\"$line\t$a\"; done\n"
                                             "printf '%s\\n' \"$line\" >> \"$STANDIN_LOG\"\n"
                                             "chmod -R u+w \"$3\" 2>/dev/null\n"
                                             "exec \"$@\"\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The user's own removal fails, as it does for a folder of another user
// (which these tests, run with every right, cannot make).
std::shared_ptr<AsMDeleteExecutor> refusingUserRemoval(Sandbox& sandbox)
{
    sandbox.useStandins({QStringLiteral("rm")});
    sandbox.answerAnything(QStringLiteral("rm"), "rm: cannot remove: Permission denied\n", 1);
    return std::make_shared<AsMDeleteExecutor>(RemovalScope::current(), sandbox.path(QStringLiteral("bin/rm")));
}

} // namespace

TEST(RemovalScopeTest, PermitsOnlyConfirmedPlaces)
{
    Sandbox sandbox;
    const QString apps = sandbox.path("apps");
    const QString config = sandbox.path("config");
    const QString data = sandbox.path("data");
    const QString entries = sandbox.path("data/applications");
    const QString home = sandbox.path("home");
    QTemporaryDir outside;
    QDir().mkpath(apps + "/Games");
    QFile::link(outside.path(), apps + "/Linked");
    QDir().mkpath(data + "/flatpak/exports/share");
    const RemovalScope scope({apps, data + "/flatpak/exports/share/applications"}, {config, data, entries}, home);

    const struct {
        QString path;
        bool application;
        bool permitted;
    } cases[] = {
        {config + "/foo", false, true},
        {entries + "/foo.desktop", false, true},
        {config, false, false},
        {entries, false, false},
        {data + "/flatpak", false, false},
        {config + "/foo/bar", false, false},
        {config + "/../foo", false, false},
        {"config/foo", false, false},
        {"/", false, false},
        {home, false, false},
        {apps + "/Foo.AppImage", false, false},
        {apps + "/Foo.AppImage", true, true},
        {apps + "/Games/Rogue.AppImage", true, true},
        {apps + "/Linked", true, true},
        {apps + "/Linked/Inside.AppImage", true, false},
        {apps, true, false},
        {sandbox.path("elsewhere/Foo.AppImage"), true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scope.permits(*item(c.path, c.application)).ok(), c.permitted) << c.path.toStdString();
}

TEST(RemovalTest, RemovesAnApplicationAndItsLeftoversButNotWhatLinksPointTo)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    QTemporaryDir outside;
    QFile precious(outside.filePath("precious"));
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.write("keep me");
    precious.close();
    QFile::link(outside.path(), fixture.config("Foo Studio/outside"));

    const QList<AppItemRef> group = groupOf(fixture.studioAppImage);
    ASSERT_EQ(group.size(), fixture.studioLeftovers.size() + 1);
    // Gone before its turn: nothing left to do, and it counts as removed.
    QFile::remove(fixture.sandbox.path("state/FOO STUDIO.log"));

    auto executor = std::make_shared<AsMDeleteExecutor>();
    Outcomes outcomes;
    executor->setDelegate(&outcomes);
    for (const AppItemRef& entry : group)
        EXPECT_TRUE(executor->removeTrahFile(entry)) << entry->path.toStdString();

    EXPECT_EQ(outcomes.removed.size(), group.size());
    EXPECT_TRUE(outcomes.failed.isEmpty());
    for (const AppItemRef& entry : group)
        EXPECT_FALSE(exists(entry->path)) << entry->path.toStdString();
    EXPECT_TRUE(QFile::exists(outside.filePath("precious")));
    for (const QString& decoy : fixture.studioDecoys)
        EXPECT_TRUE(exists(decoy)) << decoy.toStdString();
    EXPECT_TRUE(sandbox.callsOf("pkexec").isEmpty());
}

TEST(RemovalTest, AsksForAdministratorRightsForWhatTheUserMayNotDelete)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    const QString locked = fixture.config("Foo Studio/locked");
    sandbox.writeFile("config/Foo Studio/locked/file", "x");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    installGrantingPkexec(sandbox);

    auto executor = refusingUserRemoval(sandbox);
    EXPECT_TRUE(executor->removeTrahFile(item(fixture.config("Foo Studio"))));
    EXPECT_FALSE(exists(fixture.config("Foo Studio")));
    EXPECT_EQ(sandbox.callsOf("pkexec"), (QList<QStringList>{{"/bin/rm", "-rf", fixture.config("Foo Studio")}}));
    EXPECT_TRUE(executor->isValidAuth());
}

TEST(RemovalTest, RefusedRightsLeaveTheItemAndReportFailure)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    const QString locked = fixture.config("Foo Studio/locked");
    sandbox.writeFile("config/Foo Studio/locked/file", "x");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    sandbox.useStandins({QStringLiteral("pkexec")});
    sandbox.answerAnything(QStringLiteral("pkexec"), {}, 126);

    auto executor = refusingUserRemoval(sandbox);
    Outcomes outcomes;
    executor->setDelegate(&outcomes);
    EXPECT_FALSE(executor->removeTrahFile(item(fixture.config("Foo Studio"))));
    EXPECT_EQ(outcomes.failed, QStringList{fixture.config("Foo Studio")});
    EXPECT_TRUE(QFile::exists(locked + "/file"));
    EXPECT_FALSE(executor->isValidAuth());
    // A stand-in that prints something did not remove anything either.
    sandbox.answerAnything(QStringLiteral("pkexec"), "rm: cannot remove\n", 0);
    EXPECT_FALSE(executor->removeTrahFile(item(fixture.config("Foo Studio"))));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(RemovalTest, RefusesWhatWasNeverSearched)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    sandbox.useStandins({QStringLiteral("pkexec")});
    auto executor = std::make_shared<AsMDeleteExecutor>();
    for (const QString& path : {fixture.home(), fixture.config("bar/bar.conf"), sandbox.path("config"), fixture.home("bin/qux")})
        EXPECT_FALSE(executor->removeTrahFile(item(path))) << path.toStdString();
    EXPECT_TRUE(QFile::exists(fixture.config("bar/bar.conf")));
    EXPECT_TRUE(QFile::exists(fixture.home("bin/qux")));
    EXPECT_TRUE(sandbox.callsOf("pkexec").isEmpty());
}

TEST(RemovalTest, FlatpaksGoThroughFlatpak)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    sandbox.useStandins({QStringLiteral("flatpak")});
    const QList<AppItemRef> group = groupOf(fixture.zedInstallation);
    ASSERT_EQ(group.size(), 2);

    auto executor = std::make_shared<AsMDeleteExecutor>();
    EXPECT_TRUE(executor->removeTrahFile(group.at(0)));
    EXPECT_TRUE(executor->removeTrahFile(group.at(1)));
    EXPECT_EQ(sandbox.callsOf("flatpak"),
              (QList<QStringList>{{"uninstall", "--noninteractive", "--user", "--", "org.example.Zed"}}));
    EXPECT_FALSE(exists(fixture.home(".var/app/org.example.Zed")));

    sandbox.answerAnything(QStringLiteral("flatpak"), "error: org.example.Zed not installed\n", 1);
    EXPECT_FALSE(executor->removeTrahFile(group.at(0)));

    // An identifier that is none never reaches flatpak.
    sandbox.clearCalls();
    InstalledApp options;
    options.kind = InstalledApp::Kind::Flatpak;
    options.path = fixture.data("flatpak/app/--all");
    options.bundleID = QStringLiteral("--all");
    EXPECT_FALSE(Platform::current().installedApps().removeWithPackageTool(options).ok());
    EXPECT_TRUE(sandbox.callsOf("flatpak").isEmpty());
}

TEST(UninstallerCliTest, ListsDescribesAndRemoves)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);

    const ZelvornRun apps = runZelvorn({"apps", "--json"});
    ASSERT_EQ(apps.status, 0) << apps.err.toStdString();
    QHash<QString, QJsonObject> byPath;
    for (const QJsonValue& value : QJsonDocument::fromJson(apps.out.toUtf8()).array())
        byPath.insert(value[QStringLiteral("path")].toString(), value.toObject());
    const QJsonObject studio = byPath.value(fixture.studioAppImage);
    EXPECT_EQ(studio, (QJsonObject{{"name", "Foo Studio"}, {"path", fixture.studioAppImage}, {"bundleID", "org.example.FooStudio"},
                                   {"bundleVersion", "1.2"}, {"isSystemApp", false}, {"kind", "appimage"}}));
    EXPECT_TRUE(byPath.value(fixture.pkgEntry)[QStringLiteral("isSystemApp")].toBool());
    EXPECT_EQ(byPath.value(fixture.barFolder)[QStringLiteral("kind")].toString(), "folder");

    const ZelvornRun leftovers = runZelvorn({"leftovers", "org.example.FooStudio", "--json"});
    ASSERT_EQ(leftovers.status, 0) << leftovers.err.toStdString();
    const QJsonArray items = QJsonDocument::fromJson(leftovers.out.toUtf8()).array();
    QStringList listed;
    for (const QJsonValue& value : items)
        listed << value[QStringLiteral("path")].toString();
    EXPECT_EQ(listed, QStringList{fixture.studioAppImage} + fixture.studioLeftovers);
    EXPECT_EQ(items.at(1)[QStringLiteral("bytes")].toInteger(), 3000);
    EXPECT_EQ(items.at(1)[QStringLiteral("size")].toString(), "3 KB");

    const ZelvornRun unknown = runZelvorn({"leftovers", "org.example.Nothing"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.err.contains("no installed application")) << unknown.err.toStdString();

    // Without a terminal to ask on, nothing goes without --yes.
    const ZelvornRun unasked = runZelvorn({"uninstall", fixture.barFolder});
    EXPECT_EQ(unasked.status, 1);
    EXPECT_TRUE(QFileInfo::exists(fixture.barFolder));

    const ZelvornRun system = runZelvorn({"uninstall", "pkg", "--yes"});
    EXPECT_EQ(system.status, 1);
    EXPECT_TRUE(QFileInfo::exists(fixture.pkgEntry));

    const ZelvornRun removed = runZelvorn({"uninstall", "org.example.FooStudio", "--yes", "--keep", fixture.config("Foo Studio")});
    EXPECT_EQ(removed.status, 0) << removed.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fixture.studioAppImage));
    EXPECT_FALSE(QFileInfo::exists(fixture.sandbox.path("cache/foostudio")));
    EXPECT_TRUE(QFileInfo::exists(fixture.config("Foo Studio")));
    // 5000 bytes of cache and a few small files.
    EXPECT_EQ(removed.out.trimmed(), "5 KB");
}

TEST(UninstallerCliTest, RemovesExactlyWhatTheReviewWouldTick)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    const QStringList ticked{fixture.fooAppImage, fixture.config("Foo"), fixture.config("org.example.Foo.json"),
                             fixture.config("autostart/zz-tray-helper.desktop")};
    const QStringList unticked{fixture.data("foo-photos"), fixture.data("Foo-Backups"), fixture.config("Foo Barn"),
                               fixture.home("Downloads/Foo-2.1-x86_64.AppImage")};
    const QStringList others{fixture.config("Foo Bar"), fixture.data("Foo Bar"), fixture.home("Downloads/Foo Report.pdf"),
                             fixture.home("Downloads/Foo Tax 2023.pdf"), fixture.fooBarAppImage};

    const ZelvornRun json = runZelvorn({"leftovers", "org.example.Foo", "--json"});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    QHash<QString, bool> offered;
    for (const QJsonValue& value : QJsonDocument::fromJson(json.out.toUtf8()).array())
        offered.insert(value[QStringLiteral("path")].toString(), value[QStringLiteral("ticked")].toBool());
    for (const QString& path : ticked)
        EXPECT_TRUE(offered.value(path, false)) << path.toStdString();
    for (const QString& path : unticked)
        EXPECT_FALSE(offered.value(path, true)) << path.toStdString();
    for (const QString& path : others)
        EXPECT_FALSE(offered.contains(path)) << path.toStdString();

    // "SIZE\tPATH", and "\tunticked" after what the review leaves unticked.
    const ZelvornRun plain = runZelvorn({"leftovers", "org.example.Foo"});
    QHash<QString, QString> marks;
    for (const QString& line : plain.out.split('\n', Qt::SkipEmptyParts))
        marks.insert(line.section('\t', 1, 1), line.section('\t', 2));
    EXPECT_EQ(marks.size(), offered.size());
    for (auto it = offered.constBegin(); it != offered.constEnd(); ++it)
        EXPECT_EQ(marks.value(it.key(), "missing"), it.value() ? "" : "unticked") << it.key().toStdString();

    const ZelvornRun removed = runZelvorn({"uninstall", "org.example.Foo", "--yes"});
    EXPECT_EQ(removed.status, 0) << removed.err.toStdString();
    for (const QString& path : ticked)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : unticked + others)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();

    // One game goes; its neighbour and the save file beside them stay.
    const ZelvornRun baz = runZelvorn({"uninstall", fixture.bazFolder, "--yes"});
    EXPECT_EQ(baz.status, 0) << baz.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fixture.bazFolder));
    for (const QString& path : {fixture.quuxFolder + "/bin/quux", fixture.games + "/save.dat", fixture.rogueAppImage})
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

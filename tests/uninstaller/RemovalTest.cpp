#include "FixtureHome.h"

#include "platform/InstalledApps.h"
#include "platform/Platform.h"
#include "base/format/Format.h"
#include "support/AdministratorStandins.h"
#include "support/Fixtures.h"
#include "support/RunZelvorn.h"
#include "uninstaller/AppCatalogue.h"
#include "uninstaller/AppPaths.h"
#include "uninstaller/AsMDeleteExecutor.h"
#include "uninstaller/RelatedAppFilesScanner.h"
#include "uninstaller/RelatedFilesModel.h"
#include "uninstaller/RunningApplications.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Outcomes {
    // Connect before the removal starts, since the tests read the lists as soon as runDelete
    // returns. The connection keeps a plain pointer to this object, so it must not be copied
    // elsewhere or destroyed while the executor can still report.
    void follow(AsMDeleteExecutor& executor)
    {
        QObject::connect(&executor, &Operation::finished, [this](const OperationOutcome& outcome) {
            for (const ItemOutcome& item : outcome.items) {
                if (item.done) {
                    removed << item.item;
                    // Only items that are done add to the total, so a failed item counts for
                    // nothing here even if it has a size.
                    freed += item.bytes;
                } else {
                    failed << item.item;
                    // Keyed by the item's path, which is how the tests look a reason up; a second
                    // failure of the same path would replace the first.
                    reasons.insert(item.item, item.reason);
                }
            }
        });
    }
    QStringList removed;
    QStringList failed;
    QHash<QString, QString> reasons;
    quint64 freed = 0;
};

bool exists(const QString& path)
{
    // QFileInfo::exists follows links and is false for one whose target is gone. The second test
    // makes such a dangling link count as present, so a link left behind is not mistaken for a
    // removed one.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// A record of a file or folder as the review lists it: where it is now.
AppItemRef item(const QString& path, bool application = false)
{
    auto record = std::make_shared<AMAppItem>();
    record->path = path;
    record->isApplication = application;
    // The location is taken now and kept in the record, which lets the removal notice later that
    // another folder has come to stand at the same path.
    record->location = ItemLocation::of(path);
    return record;
}

QList<AppItemRef> groupOf(const QString& appPath)
{
    // Each call scans afresh and returns new records, so the group shows the disk as it is at this
    // moment. An application that is not found gives an empty group, which is why several tests
    // check the size before they go on.
    const QList<AppItemRef> catalogue = AppCatalogue::scan(PublicUtilities::applicationPaths());
    for (const AppItemRef& app : catalogue) {
        if (app->path == appPath)
            return RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*app, catalogue);
    }
    return {};
}

// pkexec once the password is given or refused, and the helper it runs.
void installPkexec(Sandbox& sandbox, bool grants)
{
    if (grants)
        AdministratorStandins::installGrantingPkexec(sandbox);
    else
        AdministratorStandins::installRefusingPkexec(sandbox);
    // The helper is installed in both cases, so a refusal comes from pkexec and not from a missing
    // helper.
    AdministratorStandins::installHelper(sandbox);
}

// The user's own removal fails, as it does for a folder of another user
// (which these tests, run with every right, cannot make).
std::shared_ptr<AsMDeleteExecutor> refusingUserRemoval()
{
    // The second argument takes the place of the actual deletion, so nothing is touched on disk
    // while the real scope still judges each item. One thing left with the reason NoRight is what
    // makes the executor turn to pkexec; an item that is out of scope or has changed does not get
    // that far.
    return std::make_shared<AsMDeleteExecutor>(RemovalScope::current(), [](int, const char* name, const FileIdentity*) {
        RemovalReport report;
        report.left = 1;
        report.reason = LeftReason::NoRight;
        report.detail = std::string(name) + ": Permission denied";
        return report;
    });
}

} // namespace

TEST(RemovalScopeTest, PermitsOnlyWhatWasListedInAConfirmedPlace)
{
    Sandbox sandbox;
    const QString apps = sandbox.path("apps");
    const QString config = sandbox.path("config");
    const QString data = sandbox.path("data");
    const QString entries = sandbox.path("data/applications");
    const QString home = sandbox.path("home");
    // A temporary folder of its own, so that it lies outside every place the scope is given.
    QTemporaryDir outside;
    for (const QString& file : {config + "/foo/bar", entries + "/foo.desktop", apps + "/Foo.AppImage", apps + "/Games/Rogue.AppImage",
                                outside.path() + "/Inside.AppImage", sandbox.path("elsewhere/Foo.AppImage")})
        writeProgram(file);
    // One of the application folders lies deep inside the data folder. This makes "flatpak" a
    // direct child of a searched folder that still must not go, as removing it would take that
    // application folder with it.
    QDir().mkpath(data + "/flatpak/exports/share/applications");
    QFile::link(outside.path(), apps + "/Linked");
    // The folders come in two sets: those that hold applications, then those whose direct children
    // may be leftovers; the home folder follows.
    const RemovalScope scope({apps, data + "/flatpak/exports/share/applications"}, {config, data, entries}, home);

    // The flag decides which set a path is judged by: Foo.AppImage in the application folder is
    // permitted as an application and refused as a leftover. Applications may lie deeper, as
    // Games/Rogue.AppImage does, but leftovers must be direct children, so "foo" passes and
    // "foo/bar" does not. A searched folder is refused even when it is itself a child of another,
    // as "applications" is of the data folder.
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
        {config + "/missing", false, false},
        {"/", false, false},
        {home, false, false},
        {apps + "/Foo.AppImage", false, false},
        {apps + "/Foo.AppImage", true, true},
        {apps + "/Games/Rogue.AppImage", true, true},
        {apps + "/Linked", true, true},
        // Listed through a link: where it really is lies outside.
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
    // The link sits inside a folder that is about to be removed with its contents. A removal that
    // walked through it would delete the file outside, so only the link itself may go.
    QFile::link(outside.path(), fixture.config("Foo Studio/outside"));

    const QList<AppItemRef> group = groupOf(fixture.studioAppImage);
    ASSERT_EQ(group.size(), fixture.studioLeftovers.size() + 1);
    // Gone before its turn: nothing left to do, and it counts as removed.
    QFile::remove(fixture.sandbox.path("state/FOO STUDIO.log"));

    auto executor = std::make_shared<AsMDeleteExecutor>();
    Outcomes outcomes;
    outcomes.follow(*executor);
    EXPECT_TRUE(executor->runDelete(group));

    EXPECT_EQ(outcomes.removed.size(), group.size());
    EXPECT_TRUE(outcomes.failed.isEmpty()) << outcomes.reasons.values().join(' ').toStdString();
    // What the files held, not what their size texts say.
    EXPECT_EQ(outcomes.freed, RelatedFilesModel::totalOfSizes(group) - QByteArrayLiteral("log").size());
    for (const AppItemRef& entry : group)
        EXPECT_FALSE(exists(entry->path)) << entry->path.toStdString();
    EXPECT_TRUE(QFile::exists(outside.filePath("precious")));
    for (const QString& decoy : fixture.studioDecoys)
        EXPECT_TRUE(exists(decoy)) << decoy.toStdString();
    // The user's own rights were enough for everything, so no password may be asked for.
    EXPECT_TRUE(sandbox.callsOf("pkexec").isEmpty());
}

TEST(RemovalTest, WhatTheUsersRightsCannotRemoveGoesToTheHelperInOneCall)
{
    struct Case {
        const char* what;
        bool grants;
        bool validAuth;
        QString reason;
    };
    const QList<Case> cases{
        // The helper judges as root from the user's real home, which this
        // sandbox is not: it refuses, and says so.
        {"rights given", true, true, "不在可移除的范围内"},
        {"rights refused", false, false, "没有权限，也没有得到管理员权限"},
    };
    // Sandbox and fixture are made anew for each case, so the pkexec calls are counted from zero
    // and the files are all there again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox sandbox;
        FixtureHome fixture(sandbox);
        installPkexec(sandbox, c.grants);
        const QList<AppItemRef> group = groupOf(fixture.studioAppImage);
        auto executor = refusingUserRemoval();
        Outcomes outcomes;
        outcomes.follow(*executor);
        EXPECT_FALSE(executor->runDelete(group));
        // One call for the whole group means the user is asked for the password once, however many
        // files need it.
        EXPECT_EQ(sandbox.callsOf("pkexec").size(), 1);
        // This tells whether the rights were given, not whether the removal worked: in the first
        // case it is true although the helper then refused every item.
        EXPECT_EQ(executor->isValidAuth(), c.validAuth);
        EXPECT_EQ(outcomes.failed.size(), group.size());
        // Only the beginning is compared, which leaves room for details after the reason.
        EXPECT_TRUE(outcomes.reasons.value(fixture.studioAppImage).startsWith(c.reason)) << outcomes.reasons.value(fixture.studioAppImage).toStdString();
        for (const AppItemRef& entry : group)
            EXPECT_TRUE(exists(entry->path)) << entry->path.toStdString();
    }
}

TEST(RemovalTest, RefusesWhatWasNeverSearched)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    installPkexec(sandbox, true);
    auto executor = std::make_shared<AsMDeleteExecutor>();
    Outcomes outcomes;
    outcomes.follow(*executor);
    // Records made by hand, as the search would not list these: the home folder itself, a file
    // inside a settings folder, a searched folder, and a program in a folder that is not searched
    // for leftovers.
    for (const QString& path : {fixture.home(), fixture.config("bar/bar.conf"), sandbox.path("config"), fixture.home("bin/qux")})
        EXPECT_FALSE(executor->removeTrahFile(item(path))) << path.toStdString();
    EXPECT_TRUE(QFile::exists(fixture.config("bar/bar.conf")));
    EXPECT_TRUE(QFile::exists(fixture.home("bin/qux")));
    // A pkexec that would grant the rights is installed, so an empty call list shows that the
    // refusal came before any thought of asking for them.
    EXPECT_TRUE(sandbox.callsOf("pkexec").isEmpty());
    EXPECT_EQ(outcomes.reasons.value(fixture.home()), QStringLiteral("不在可移除的范围内"));
}

TEST(RemovalTest, ASearchedFolderSwappedForALinkAfterListingLeavesEverythingAlone)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    installPkexec(sandbox, true);
    QTemporaryDir outside;
    const QList<AppItemRef> group = groupOf(fixture.studioAppImage);
    // While the review waits: the settings folder goes elsewhere and a link
    // to a folder holding a "Foo Studio" of its own takes its place.
    QDir().mkpath(outside.filePath("Foo Studio"));
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement. The names match those of real leftovers, so a removal going by path alone would
    // find them through the link.
    QFile(outside.filePath("Foo Studio/theirs")).open(QIODevice::WriteOnly);
    QFile(outside.filePath("org.example.FooStudio.conf")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir().rename(sandbox.path("config"), sandbox.path("config-moved")));
    ASSERT_TRUE(QFile::link(outside.path(), sandbox.path("config")));

    auto executor = std::make_shared<AsMDeleteExecutor>();
    Outcomes outcomes;
    outcomes.follow(*executor);
    executor->runDelete(group);
    EXPECT_TRUE(QFile::exists(outside.filePath("Foo Studio/theirs")));
    EXPECT_TRUE(QFile::exists(outside.filePath("org.example.FooStudio.conf")));
    EXPECT_TRUE(QFile::exists(sandbox.path("config-moved/Foo Studio/settings.ini")));
    // The path is still a permitted one, so the scope alone would not stop this; the folder now
    // reached through it is not the one recorded at listing, and the reason says so.
    EXPECT_EQ(outcomes.reasons.value(fixture.config("Foo Studio")), QStringLiteral("列出之后已被更改"));
    // Nothing of it went to the helper to be found again as root.
    EXPECT_TRUE(sandbox.callsOf("pkexec").isEmpty());
    // Elsewhere the removal went on.
    EXPECT_FALSE(exists(fixture.studioAppImage));
    // A change in one searched folder stops the items in that folder and not the rest of the
    // group: the application and its cache folder are gone.
    EXPECT_FALSE(exists(sandbox.path("cache/foostudio")));
}

TEST(RemovalTest, AnApplicationsFilesStayWhenTheApplicationStays)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    sandbox.useStandins({QStringLiteral("flatpak")});
    struct Case {
        const char* what;
        QString application;
        QString leftover;
        std::function<void(QList<AppItemRef>&)> arrange;
        bool goes;
        QString reason;
    };
    // The arrange functions run after the group has been listed, so they can alter its records as
    // well as the sandbox. The order of the cases counts too: "goes" really removes the Zed
    // installation that "flatpak refuses" needs, so it has to come last.
    const QList<Case> cases{
        {"flatpak refuses", fixture.zedInstallation, fixture.home(".var/app/org.example.Zed"),
         [&](QList<AppItemRef>&) { sandbox.answerAnything(QStringLiteral("flatpak"), "error: org.example.Zed not installed\n", 1); }, false,
         "flatpak uninstall org.example.Zed: error: org.example.Zed not installed"},
        {"still running", fixture.barFolder, fixture.config("bar"),
         [&](QList<AppItemRef>& group) {
             // A pid no system gives out, so nothing real is signalled; the
             // listing of this fake /proc goes on showing it.
             const QString program = fixture.barFolder + QStringLiteral("/bin/bar");
             group.first()->running = {{99'999'999, QStringLiteral("Bar"), fixture.data("applications/bar.desktop"), {}, 42, program, {}}};
             // The 22nd field of a stat line is the start time. It holds the same 42 as the record
             // above, so the record and the fake listing describe one process.
             sandbox.writeFile("proc/99999999/stat", "99999999 (bar) S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 42 0 0\n");
             QFile::link(program, sandbox.path("proc/99999999/exe"));
             // The variable takes effect with the reload, so the two belong together, here and
             // again where the loop undoes them.
             sandbox.setEnv("ZELVORN_PROC_ROOT", sandbox.path("proc"));
             Platform::reload();
         },
         false, "仍在运行，没有卸载"},
        {"goes", fixture.zedInstallation, fixture.home(".var/app/org.example.Zed"), [](QList<AppItemRef>&) {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sandbox is shared by the cases, and the first leaves flatpak failing. Each turn
        // therefore starts with a flatpak that succeeds, which arrange may then change.
        sandbox.answerAnything(QStringLiteral("flatpak"), {}, 0);
        QList<AppItemRef> group = groupOf(c.application);
        ASSERT_GE(group.size(), 2);
        c.arrange(group);
        auto executor = std::make_shared<AsMDeleteExecutor>();
        Outcomes outcomes;
        outcomes.follow(*executor);
        // The leftover's fate hangs on the application: its own files could be removed in each
        // case, yet they stay when the application does, with a reason that says why.
        EXPECT_EQ(executor->runDelete(group), c.goes);
        EXPECT_EQ(exists(c.leftover), !c.goes);
        if (!c.goes) {
            EXPECT_EQ(outcomes.reasons.value(c.application), c.reason);
            EXPECT_EQ(outcomes.reasons.value(c.leftover), QStringLiteral("它所属的应用程序未能移除，所以保留"));
        }
        sandbox.unsetEnv("ZELVORN_PROC_ROOT");
        Platform::reload();
    }
    // The "--" ends the options, so whatever follows it is read as an identifier.
    EXPECT_EQ(sandbox.callsOf("flatpak").last(), (QStringList{"uninstall", "--noninteractive", "--user", "--", "org.example.Zed"}));

    // An identifier that is none never reaches flatpak.
    sandbox.clearCalls();
    InstalledApp options;
    options.kind = InstalledApp::Kind::Flatpak;
    options.path = fixture.data("flatpak/app/--all");
    // Read as an option, this would tell flatpak to uninstall everything, so it must be turned
    // down before any call is made.
    options.bundleID = QStringLiteral("--all");
    EXPECT_FALSE(Platform::current().installedApps().removeWithPackageTool(options).ok());
    EXPECT_TRUE(sandbox.callsOf("flatpak").isEmpty());
}

TEST(RemovalTest, ARunningApplicationIsEndedFirst)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    QProcess bar;
    ASSERT_TRUE(fixture.startBar(bar));
    QList<AppItemRef> group = groupOf(fixture.barFolder);
    ASSERT_FALSE(group.isEmpty());
    // A program just started may take a moment to show up in the process listing, so the group is
    // marked again and again for up to five seconds until its application counts as running.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        markRunningApplications(group);
        return !group.first()->running.isEmpty();
    }, 5000));
    EXPECT_EQ(group.first()->running.first().pid, bar.processId());

    auto executor = std::make_shared<AsMDeleteExecutor>();
    EXPECT_TRUE(executor->runDelete(group));
    EXPECT_TRUE(bar.waitForFinished(5000));
    EXPECT_FALSE(exists(fixture.barFolder));
}

TEST(UninstallerCliTest, ListsDescribesAndRemoves)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);

    const ZelvornRun apps = runZelvorn({"apps", "--json"});
    ASSERT_EQ(apps.status, 0) << apps.err.toStdString();
    // Within this test the name hides the byPath function used elsewhere.
    QHash<QString, QJsonObject> byPath;
    for (const QJsonValue& value : QJsonDocument::fromJson(apps.out.toUtf8()).array())
        byPath.insert(value[QStringLiteral("path")].toString(), value.toObject());
    const QJsonObject studio = byPath.value(fixture.studioAppImage);
    // The whole object is compared, so a key added to the output or dropped from it fails here.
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

    // A system application is refused even with --yes, which answers the question but does not
    // widen what may go.
    const ZelvornRun system = runZelvorn({"uninstall", "pkg", "--yes"});
    EXPECT_EQ(system.status, 1);
    EXPECT_TRUE(QFileInfo::exists(fixture.pkgEntry));

    QStringList expected{fixture.studioAppImage};
    quint64 held = 0;
    // The sum of the two lists is a separate list made before the loop starts, so adding to
    // expected inside the loop does not disturb it. What --keep names and what the review leaves
    // unticked are skipped; the application is already in expected but is still measured.
    for (const QString& path : expected + fixture.studioLeftovers) {
        if (path == fixture.config("Foo Studio") || fixture.studioUnticked.contains(path))
            continue;
        if (path != fixture.studioAppImage)
            expected << path;
        // Measured before the uninstall below, as there is nothing left to measure after it.
        held += PublicUtilities::sizeOfFileRef(path);
    }
    const ZelvornRun removed = runZelvorn({"uninstall", "org.example.FooStudio", "--yes", "--keep", fixture.config("Foo Studio")});
    EXPECT_EQ(removed.status, 0) << removed.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fixture.studioAppImage));
    EXPECT_FALSE(QFileInfo::exists(fixture.sandbox.path("cache/foostudio")));
    EXPECT_TRUE(QFileInfo::exists(fixture.config("Foo Studio")));
    // Each path that went, then what the removed files held in all.
    QStringList lines = removed.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // Taking the last line off leaves just the removed paths, which must then match expected in
    // order.
    EXPECT_EQ(lines.takeLast(), QStringLiteral("freed %1").arg(PublicUtilities::convertVolSpace(held)));
    EXPECT_EQ(lines, expected);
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
    // The default is the opposite of what is expected, here and in the next loop, so a path that
    // is not listed at all fails just like one with the wrong tick.
    for (const QString& path : ticked)
        EXPECT_TRUE(offered.value(path, false)) << path.toStdString();
    for (const QString& path : unticked)
        EXPECT_FALSE(offered.value(path, true)) << path.toStdString();
    for (const QString& path : others)
        EXPECT_FALSE(offered.contains(path)) << path.toStdString();

    // "SIZE\tPATH", and "\tunticked" after what the review leaves unticked.
    const ZelvornRun plain = runZelvorn({"leftovers", "org.example.Foo"});
    QHash<QString, QString> marks;
    // A line without a third column gives an empty mark, which stands for ticked.
    for (const QString& line : plain.out.split('\n', Qt::SkipEmptyParts))
        marks.insert(line.section('\t', 1, 1), line.section('\t', 2));
    EXPECT_EQ(marks.size(), offered.size());
    // "missing" is neither of the two valid marks, so a path that only the JSON lists cannot pass.
    for (auto it = offered.constBegin(); it != offered.constEnd(); ++it)
        EXPECT_EQ(marks.value(it.key(), "missing"), it.value() ? "" : "unticked") << it.key().toStdString();

    const ZelvornRun removed = runZelvorn({"uninstall", "org.example.Foo", "--yes"});
    EXPECT_EQ(removed.status, 0) << removed.err.toStdString();
    for (const QString& path : ticked)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    // Offered but unticked files stay as surely as those that were not offered, since --yes
    // accepts the ticks as they are and adds none.
    for (const QString& path : unticked + others)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();

    // One game goes; its neighbour and the save file beside them stay.
    const ZelvornRun baz = runZelvorn({"uninstall", fixture.bazFolder, "--yes"});
    EXPECT_EQ(baz.status, 0) << baz.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fixture.bazFolder));
    for (const QString& path : {fixture.quuxFolder + "/bin/quux", fixture.games + "/save.dat", fixture.rogueAppImage})
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

TEST(RemovalTest, ASearchedFolderTheUserMadeALinkIsFollowedOnceWhenListed)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    // The cache lives on another disk, reached through a link.
    ASSERT_TRUE(QDir().rename(sandbox.path("cache"), sandbox.path("other-disk-cache")));
    // The link is made before the listing, unlike the swap in the test above that must be refused,
    // so it is part of what the user was shown.
    ASSERT_TRUE(QFile::link(sandbox.path("other-disk-cache"), sandbox.path("cache")));
    const QList<AppItemRef> group = groupOf(fixture.studioAppImage);
    const AppItemRef cache = byPath(group, sandbox.path("cache/foostudio"));
    ASSERT_TRUE(cache);
    // The recorded folder is the real one behind the link, worked out at listing time; removal
    // then works there.
    EXPECT_EQ(QFile::decodeName(cache->location.folderPath), QFileInfo(sandbox.path("other-disk-cache")).canonicalFilePath());

    auto executor = std::make_shared<AsMDeleteExecutor>();
    EXPECT_TRUE(executor->removeTrahFile(cache));
    EXPECT_FALSE(exists(sandbox.path("other-disk-cache/foostudio")));
    // Only the item inside went; the user's link to the other disk stays.
    EXPECT_TRUE(QFileInfo(sandbox.path("cache")).isSymLink());
}

TEST(UninstallerCliTest, AnApplicationIsFoundByTheNameItIsListedUnderWhenThatNameIsItsAlone)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    // The name matches whatever its case, so "foo STUDIO" finds "Foo Studio".
    const ZelvornRun one = runZelvorn({"leftovers", "foo STUDIO"});
    EXPECT_EQ(one.status, 0) << one.err.toStdString();
    EXPECT_TRUE(one.out.contains(fixture.studioAppImage)) << one.out.toStdString();

    // A second "Foo Studio": the name no longer says which, and nothing goes.
    const QString twin = writeProgram(fixture.home("Applications/Foo Studio.AppImage"));
    // Status 2 stands for a name shared by several applications and 1 for a name nobody has. The
    // error lists both paths, so the user can choose by path, and --yes does not settle the
    // question.
    for (const QStringList& arguments : {QStringList{"leftovers", "Foo Studio"}, QStringList{"uninstall", "Foo Studio", "--yes"}}) {
        const ZelvornRun several = runZelvorn(arguments);
        EXPECT_EQ(several.status, 2) << several.err.toStdString();
        EXPECT_TRUE(several.err.contains(fixture.studioAppImage) && several.err.contains(twin)) << several.err.toStdString();
    }
    EXPECT_TRUE(exists(fixture.studioAppImage));
    EXPECT_TRUE(exists(twin));
    EXPECT_EQ(runZelvorn({"leftovers", "Nobody"}).status, 1);
}

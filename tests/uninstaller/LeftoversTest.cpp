/*
 * Checks which files and folders are offered for removal together with an application, and which
 * of them come already ticked. Name matching, installer names and startup commands are tested on
 * their own first or last, and the tests between them run the search over a fixture home. Those
 * tests share one route: a Sandbox, a FixtureHome laid out in it, a catalogue scanned from the
 * result, and one application's group taken from that catalogue. The order matters, because the
 * scan sees just what is on disk when it runs.
 */
#include "FixtureHome.h"

#include "platform/InstalledApps.h"
#include "platform/Platform.h"
#include "uninstaller/AppCatalogue.h"
#include "uninstaller/AppPaths.h"
#include "uninstaller/RelatedAppFilesScanner.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {


// The groups of the installed applications, each searched among all of them.
struct Leftovers {
    // Scans once, on construction, so a Leftovers has to be declared after the FixtureHome: an
    // application put there later would be missing from the catalogue.
    Leftovers() : catalogue(AppCatalogue::scan(PublicUtilities::applicationPaths())) {}

    QList<AppItemRef> of(const QString& appPath) const
    {
        // A path that is not in the catalogue gives an empty reference, and so an empty group
        // instead of a crash. The whole catalogue goes along with the application, since a file
        // may belong to a neighbour with a longer name.
        const AppItemRef app = byPath(catalogue, appPath);
        return app ? RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*app, catalogue) : QList<AppItemRef>();
    }

    QList<AppItemRef> catalogue;
};

} // namespace

TEST(RelatedFilesTest, MatchingTellsExactFromLoose)
{
    enum Outcome { None, Loose, Exact };
    // The length is that of the term that matched, not of the entry: "Go.conf" against "go" gives
    // 2, and "org.example.Foo.desktop" against its identifier gives 15. A separator must follow
    // the term for a loose match, so "go-build" matches while "gopher" and "go2" do not, and the
    // term must stand at the start, which rules out "my-go".
    const struct {
        const char* entry;
        QStringList terms;
        Outcome outcome;
        qsizetype length;
    } cases[] = {
        {"go", {"Go"}, Exact, 2},
        {"Go.conf", {"go"}, Exact, 2},
        {"GO.JSON", {"go"}, Exact, 2},
        {"org.example.Foo.desktop", {"org.example.Foo"}, Exact, 15},
        {"org.example.Foo.savedState", {"org.example.Foo"}, Exact, 15},
        {"go-build", {"Go"}, Loose, 2},
        {"go build", {"go"}, Loose, 2},
        {"go.d", {"go"}, Loose, 2},
        {"go.conf.bak", {"go"}, Loose, 2},
        {"org.foo.Fapp.Devel", {"org.foo.Fapp"}, Loose, 12},
        {"google-chrome", {"Go"}, None, 0},
        {"gopher", {"go"}, None, 0},
        {"go2", {"go"}, None, 0},
        {"my-go", {"go"}, None, 0},
        {"g", {"go"}, None, 0},
        {"anything", {""}, None, 0},
        {"anything", {}, None, 0},
        // The longest term that matches decides.
        {"Foo Bar", {"Foo", "Foo Bar"}, Exact, 7},
        {"Foo Barn", {"Foo", "Foo Bar"}, Loose, 3},
        {"foobar.log", {"Foo Bar", "FooBar"}, Exact, 6},
    };
    for (const auto& c : cases) {
        const RelatedAppFilesScanner::TermMatch match = RelatedAppFilesScanner::matchEntry(QString::fromUtf8(c.entry), c.terms);
        EXPECT_EQ(match.length, c.length) << c.entry;
        // Without a match the length of 0 says everything, so the exact flag is checked just for
        // the entries that did match.
        if (c.outcome != None) {
            EXPECT_EQ(match.exact, c.outcome == Exact) << c.entry;
        }
    }
    // The order is part of the result: the name, the name without its spaces, the identifier, then
    // the identifier's last part. A term that is already there is not repeated, so
    // "com.foobar.FooBar" adds no second "FooBar", whereas "org.example.Editor" adds "Editor" to
    // "Zed".
    EXPECT_EQ(RelatedAppFilesScanner::termsOf("Foo Bar", "com.foobar.FooBar"), (QStringList{"Foo Bar", "FooBar", "com.foobar.FooBar"}));
    EXPECT_EQ(RelatedAppFilesScanner::termsOf("Fapp", "org.foo.Fapp"), (QStringList{"Fapp", "org.foo.Fapp"}));
    EXPECT_EQ(RelatedAppFilesScanner::termsOf("Zed", "org.example.Editor"), (QStringList{"Zed", "org.example.Editor", "Editor"}));
}

TEST(RelatedFilesTest, InstallerNames)
{
    // Endings count in either case, and some have two parts: ".appimage.zsync", ".tar.gz" and
    // ".tar.zst" are recognised as well as plain ".deb" or ".zip".
    for (const char* name : {"Foo-1.0-x86_64.AppImage", "Foo.appimage.zsync", "foo_1.0_amd64.deb", "foo-1.0.x86_64.rpm", "Foo.flatpak",
                             "org.foo.Foo.flatpakref", "foo_1.0_amd64.snap", "foo-1.0.tar.gz", "foo.tar.zst", "Foo.zip", "Foo.7z"})
        EXPECT_TRUE(RelatedAppFilesScanner::isInstallerName(QString::fromUtf8(name))) << name;
    // Near misses: a ".tar" with no compression after it, one with an empty ending, an archive
    // with ".part" behind it, and ".debian", which merely begins like ".deb".
    for (const char* name : {"Foo Report.pdf", "Foo Tax 2023.pdf", "foo.tar", "foo.tar.", "foo.tar.gz.part", "Foo.debian", "notes.txt"})
        EXPECT_FALSE(RelatedAppFilesScanner::isInstallerName(QString::fromUtf8(name))) << name;
}

TEST(RelatedFilesTest, OffersWhatIsNamedAfterTheApplicationTickingOnlyExactNames)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    const Leftovers leftovers;
    const QString downloads = fixture.home("Downloads/");
    const QString autostart = fixture.config("autostart/");

    enum Offer { NotOffered, Unticked, Ticked };
    // The app column says whose group is looked up, so one path can appear with different answers:
    // the "Foo Bar" settings are not offered for Foo but are ticked for Foo Bar, and "Foo Barn" is
    // offered unticked for Foo and not at all for Foo Bar.
    const struct {
        QString app;
        QString path;
        Offer offer;
    } cases[] = {
        {fixture.fooAppImage, fixture.fooAppImage, Ticked},
        {fixture.fooAppImage, fixture.config("Foo"), Ticked},
        {fixture.fooAppImage, fixture.config("org.example.Foo.json"), Ticked},
        {fixture.fooAppImage, sandbox.path("cache/foo"), Ticked},
        {fixture.fooAppImage, sandbox.path("state/FOO.log"), Ticked},
        {fixture.fooAppImage, fixture.home(".var/app/org.example.Foo"), Ticked},
        {fixture.fooAppImage, fixture.data("applications/org.example.Foo.desktop"), Ticked},
        // Started at login by an entry of any name.
        {fixture.fooAppImage, autostart + "zz-tray-helper.desktop", Ticked},
        {fixture.fooAppImage, fixture.config("Foo Barn"), Unticked},
        {fixture.fooAppImage, fixture.data("foo-photos"), Unticked},
        {fixture.fooAppImage, fixture.data("Foo-Backups"), Unticked},
        {fixture.fooAppImage, downloads + "Foo-2.1-x86_64.AppImage", Unticked},
        {fixture.fooAppImage, downloads + "foo_2.1_amd64.deb", Unticked},
        {fixture.fooAppImage, downloads + "Foo-2.1.tar.gz", Unticked},
        // Another application's, by a longer name or identifier, the
        // system's included.
        {fixture.fooAppImage, fixture.config("Foo Bar"), NotOffered},
        {fixture.fooAppImage, fixture.data("Foo Bar"), NotOffered},
        {fixture.fooAppImage, downloads + "Foo Bar-1.0.AppImage", NotOffered},
        {fixture.fooAppImage, fixture.config("foo-tools"), NotOffered},
        {fixture.fooAppImage, fixture.config("Foo Studio"), NotOffered},
        {fixture.fooAppImage, fixture.data("Foo Studio Backups"), NotOffered},
        {fixture.fooAppImage, autostart + "other.desktop", NotOffered},
        // The user's documents, and what is no installer.
        {fixture.fooAppImage, downloads + "Foo Report.pdf", NotOffered},
        {fixture.fooAppImage, downloads + "Foo Tax 2023.pdf", NotOffered},
        {fixture.fooAppImage, downloads + "Foo-2.1", NotOffered},
        {fixture.fooAppImage, fixture.config("FooStudioPro"), NotOffered},

        {fixture.fooBarAppImage, fixture.config("Foo Bar"), Ticked},
        {fixture.fooBarAppImage, fixture.data("Foo Bar"), Ticked},
        {fixture.fooBarAppImage, autostart + "other.desktop", Ticked},
        {fixture.fooBarAppImage, downloads + "Foo Bar-1.0.AppImage", Unticked},
        {fixture.fooBarAppImage, fixture.config("Foo Barn"), NotOffered},
        {fixture.fooBarAppImage, fixture.config("Foo"), NotOffered},

        {fixture.fappInstallation, fixture.fappInstallation, Ticked},
        {fixture.fappInstallation, fixture.home(".var/app/org.foo.Fapp"), Ticked},
        {fixture.fappInstallation, autostart + "Start me.desktop", Ticked},
        {fixture.fappInstallation, fixture.config("org.foo.Fapp.Devel"), Unticked},
        {fixture.fappInstallation, autostart + "devel.desktop", NotOffered},
    };
    // Each group is computed once and kept, as many rows ask about the same application.
    QHash<QString, QList<AppItemRef>> groups;
    for (const auto& c : cases) {
        if (!groups.contains(c.app))
            groups.insert(c.app, leftovers.of(c.app));
        const AppItemRef item = byPath(groups.value(c.app), c.path);
        EXPECT_EQ(bool(item), c.offer != NotOffered) << c.path.toStdString() << " for " << c.app.toStdString();
        // A path that is not offered has no item to read a tick from, and the expectation above
        // does not stop the test, so the item is tested again before it is used.
        if (item) {
            EXPECT_EQ(item->offeredTicked, c.offer == Ticked) << c.path.toStdString() << " for " << c.app.toStdString();
        }
    }
}

TEST(RelatedFilesTest, FindsLeftoversInOrderOnceAndLeavesDecoys)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    const Leftovers leftovers;

    const QList<AppItemRef> studio = leftovers.of(fixture.studioAppImage);
    // Comparing whole lists checks three things at once: the application comes first, the
    // leftovers follow in the fixture's order, and no path is listed twice.
    EXPECT_EQ(paths(studio), QStringList{fixture.studioAppImage} + fixture.studioLeftovers);
    // The comparison above would fail on a decoy too; this loop names the one that slipped in.
    for (const QString& decoy : fixture.studioDecoys)
        EXPECT_FALSE(paths(studio).contains(decoy)) << decoy.toStdString();
    // Whatever the fixture does not list as unticked has to be ticked, the application itself
    // included.
    for (const AppItemRef& item : studio)
        EXPECT_EQ(item->offeredTicked, !fixture.studioUnticked.contains(item->path)) << item->path.toStdString();
    // Every item is measured: the settings folder holds 3000 bytes.
    EXPECT_EQ(studio.at(1)->size, "3 KB");
    EXPECT_TRUE(studio.first()->isApplication);
    EXPECT_FALSE(studio.at(1)->isApplication);

    // Found by name and by identifier, listed once; a longer word is not Bar's.
    EXPECT_EQ(paths(leftovers.of(fixture.barFolder)), (QStringList{fixture.barFolder, fixture.config("bar"), fixture.data("applications/bar.desktop")}));
    // The entry that is Qux itself is not its own leftover.
    EXPECT_EQ(paths(leftovers.of(fixture.quxEntry)), QStringList{fixture.quxEntry});
    // The Flatpak's data folder goes with it.
    EXPECT_EQ(paths(leftovers.of(fixture.zedInstallation)), (QStringList{fixture.zedInstallation, fixture.home(".var/app/org.example.Zed")}));
    // Without an identifier nothing is searched.
    EXPECT_EQ(paths(leftovers.of(fixture.rogueAppImage)), QStringList{fixture.rogueAppImage});
}

TEST(RelatedFilesTest, SearchedFoldersAreNeverLeftovers)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    // An application whose name is that of the folder holding every
    // desktop entry, and one named after the Flatpak installations.
    AMAppItem applications;
    // Built by hand instead of scanned, because the case needs a name and an identifier equal to
    // those of folders the search itself looks into.
    applications.isApplication = true;
    applications.path = fixture.studioAppImage;
    applications.termName = QStringLiteral("applications");
    applications.bundleID = QStringLiteral("flatpak");
    // With an empty catalogue no other application can lay claim to these folders, so they must be
    // left out for being searched places and for no other reason.
    const QList<AppItemRef> items = RelatedAppFilesScanner::relatedFilesToApplicationAtPath(applications, {});
    EXPECT_EQ(paths(items), QStringList{fixture.studioAppImage});
}

TEST(RelatedFilesTest, AutostartEntriesAreFoundByWhatTheyStart)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    // A command may name the application through a link: this one leads to Foo's AppImage, and an
    // entry starting the link has to count as starting Foo.
    const QString fooLink = fixture.home("bin/foo");
    QFile::link(fixture.fooAppImage, fooLink);
    const QString wrench = fixture.wrenchFolder + "/wrench";

    // Nothing marks commands that must be found for none of the four applications below. They come
    // close on purpose: a longer identifier, flatpak without "run", a shell in between, a path
    // with ".old" added, an unclosed quote.
    enum Starts { Nothing, Foo, Fapp, Wrench, Qux };
    const struct {
        QString exec;
        Starts starts;
    } cases[] = {
        {'"' + fixture.fooAppImage + "\" --tray %U", Foo},
        {"env GDK_BACKEND=x11 " + fixture.fooAppImage, Foo},
        {fooLink, Foo},
        {"flatpak run org.foo.Fapp", Fapp},
        {"/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=fapp --file-forwarding org.foo.Fapp @@u %U @@", Fapp},
        {"flatpak run --command fapp org.foo.Fapp/x86_64/stable", Fapp},
        {wrench + " --minimized", Wrench},
        {fixture.home("bin/qux"), Qux},
        {"flatpak run org.foo.Fapp.Devel", Nothing},
        {"flatpak org.foo.Fapp", Nothing},
        {"sh -c " + fixture.fooAppImage, Nothing},
        {fixture.fooBarAppImage, Nothing},
        {fixture.fooAppImage + ".old", Nothing},
        {"\"unbalanced " + fixture.fooAppImage, Nothing},
    };
    QHash<Starts, QStringList> expected;
    // The number is padded to two digits, so the names sort in the order they were written, case02
    // before case10. That order matters, since the lists are compared as they stand: Foo, for
    // instance, expects case00, case01 and case02.
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i)
        expected[cases[i].starts] << fixture.autostart(QStringLiteral("case%1.desktop").arg(i, 2, 10, QLatin1Char('0')), cases[i].exec);

    // Scanned once the link and all the entries are in place.
    const QList<AppItemRef> catalogue = AppCatalogue::scan(PublicUtilities::applicationPaths());
    const InstalledApps& apps = Platform::current().installedApps();
    const struct {
        Starts app;
        QString path;
    } applications[] = {{Foo, fixture.fooAppImage}, {Fapp, fixture.fappInstallation}, {Wrench, fixture.wrenchFolder}, {Qux, fixture.quxEntry}};
    for (const auto& application : applications) {
        const AppItemRef app = byPath(catalogue, application.path);
        // The reference is dereferenced below, so an application missing from the catalogue has to
        // stop the test here.
        ASSERT_TRUE(app) << application.path.toStdString();
        QStringList found;
        for (const QString& entry : apps.startupEntriesOf(app->installedApp())) {
            // The fixture has autostart entries of its own that start some of these applications,
            // such as "zz-tray-helper.desktop" for Foo; just the ones written by this test are
            // compared.
            if (QFileInfo(entry).fileName().startsWith("case"))
                found << entry;
        }
        // A Nothing entry that is wrongly matched appears here as an extra path in some
        // application's list.
        EXPECT_EQ(found, expected.value(application.app)) << application.path.toStdString();
    }
}

/*
 * Checks the uninstaller's view of the disk: which applications are found and how they are
 * described, which files count as leftovers, and how sizes are measured. A sandbox and its fixture
 * tree are set up first, then the catalogue is scanned, and its items are handed to the related
 * files scanner. Results are compared as ordered path lists, so a missing, repeated or misplaced
 * file fails. Decoys with similar names guard against listing too much, which matters where the
 * listed files may be removed.
 */
#include "FixtureHome.h"

#include "platform/InstalledApps.h"
#include "platform/Platform.h"
#include "platform/linux/LinuxInstalledApps.h"
#include "uninstaller/AppCatalogue.h"
#include "uninstaller/AppPaths.h"
#include "uninstaller/RelatedAppFilesScanner.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// An empty reference means that no application has exactly this path.
AppItemRef byPath(const QList<AppItemRef>& apps, const QString& path)
{
    for (const AppItemRef& app : apps) {
        if (app->path == path)
            return app;
    }
    return {};
}

// Order and duplicates are kept, so comparing the result also checks those.
QStringList paths(const QList<AppItemRef>& items)
{
    QStringList all;
    for (const AppItemRef& item : items)
        all << item->path;
    return all;
}

} // namespace

TEST(CatalogueTest, FindsEachKindOnceWithItsDescription)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    const QList<AppItemRef> apps = AppCatalogue::scan(PublicUtilities::applicationPaths());

    // A nullptr stands for an application without that value. Qt treats a null string and an empty
    // one as equal, so the comparisons below accept either.
    const struct {
        QString path;
        const char* name;
        const char* bundleID;
        const char* version;
        InstalledApp::Kind kind;
        bool system;
    } expected[] = {
        {fixture.fooAppImage, "Foo Studio", "org.example.FooStudio", "1.2", InstalledApp::Kind::AppImage, false},
        {fixture.rogueAppImage, "Rogue", nullptr, nullptr, InstalledApp::Kind::AppImage, false},
        {fixture.barFolder, "Bar", "bar", nullptr, InstalledApp::Kind::Folder, false},
        {fixture.quxEntry, "Qux", "qux", nullptr, InstalledApp::Kind::Package, false},
        {fixture.zedInstallation, "Zed", "org.example.Zed", "3.1", InstalledApp::Kind::Flatpak, false},
        {fixture.pkgEntry, "Pkg", "pkg", nullptr, InstalledApp::Kind::Package, true},
    };
    for (const auto& want : expected) {
        const AppItemRef app = byPath(apps, want.path);
        ASSERT_TRUE(app) << want.path.toStdString();
        EXPECT_EQ(app->name, QString::fromUtf8(want.name));
        EXPECT_EQ(app->bundleID, want.bundleID ? QString::fromLatin1(want.bundleID) : QString()) << want.name;
        EXPECT_EQ(app->bundleVersion, want.version ? QString::fromLatin1(want.version) : QString()) << want.name;
        EXPECT_EQ(app->kind, want.kind) << want.name;
        EXPECT_EQ(app->isSystemApp, want.system) << want.name;
        EXPECT_EQ(app->isSystemAppStr, want.system ? "YES" : "NO");
        // The scan does not measure, so sizes are still zero here; they are filled in when the
        // related files are looked up.
        EXPECT_EQ(app->size, "0KB");
    }
    EXPECT_TRUE(byPath(apps, fixture.zedInstallation)->userInstallation);

    // Each application once: the AppImage's and the folder's own entries
    // only describe them, the link back into Games is not walked again, and
    // hidden entries are not applications.
    QStringList sandboxed;
    for (const QString& path : paths(apps)) {
        // The scan may also return applications from outside the sandbox, so just the paths below
        // its root are counted. They must number exactly as many as the expected rows, which
        // catches extra and repeated entries.
        if (path.startsWith(sandbox.root()))
            sandboxed << path;
    }
    EXPECT_EQ(sandboxed.size(), qsizetype(std::size(expected))) << sandboxed.join('\n').toStdString();
}

TEST(CatalogueTest, AppImageNamesComeFromTheFileWithoutAnEntry)
{
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"Foo-1.2-x86_64.AppImage", "Foo"},
        {"Krita_5.2.2-x86_64.AppImage", "Krita"},
        {"Some Tool-v3.AppImage", "Some Tool"},
        {"Plain.AppImage", "Plain"},
        {"1.0.AppImage", "1.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinuxInstalledApps::nameFromAppImage(QString::fromUtf8(c.file)), QString::fromUtf8(c.name)) << c.file;
}

TEST(CatalogueTest, MacBundlesAndTheAppleRule)
{
    Sandbox sandbox(QStringLiteral("macos"));
    const QString apps = sandbox.path(QStringLiteral("toolroot/Applications"));
    // Writes a minimal property list for a bundle. A null identifier leaves that key out.
    auto bundle = [&](const QString& relative, const QByteArray& identifier) {
        QByteArray plist = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
        if (!identifier.isNull())
            plist += "<key>CFBundleIdentifier</key><string>" + identifier + "</string>";
        plist += "<key>CFBundleShortVersionString</key><string>2.0</string></dict></plist>";
        sandbox.writeFile(QStringLiteral("toolroot/Applications/") + relative + QStringLiteral("/Contents/Info.plist"), plist);
    };
    bundle(QStringLiteral("Safari.app"), "com.apple.Safari");
    // The next two bundles test the limits of the system rule: the prefix is case sensitive, so
    // com.Apple does not count, and it must stand at the start, so org.com.apple does not either.
    bundle(QStringLiteral("Utilities/Tool.app"), "com.Apple.tool");
    bundle(QStringLiteral("Mine.app"), "org.com.apple.mine");
    // A bundle is not searched for further bundles, so this helper must stay out of the list.
    bundle(QStringLiteral("Mine.app/Contents/Helper.app"), "org.helper");
    // The suffix is case sensitive, so Caps.APP is an ordinary folder: it is not listed itself but
    // is walked, and Inner.app is found.
    bundle(QStringLiteral("Caps.APP/Inner.app"), "org.inner");
    // This bundle has no property list at all. It must still be listed, with a null identifier and
    // as a user application.
    QDir().mkpath(apps + QStringLiteral("/Bare.app"));

    const QList<AppItemRef> found = AppCatalogue::scan(PublicUtilities::applicationPaths());
    QHash<QString, AppItemRef> byName;
    for (const AppItemRef& app : found)
        byName.insert(app->name, app);
    // Two applications with the same name would share one key, so equal counts show that nothing
    // was listed twice.
    EXPECT_EQ(QStringList(byName.keys()).size(), found.size());
    ASSERT_TRUE(byName.contains("Safari.app"));
    EXPECT_TRUE(byName["Safari.app"]->isSystemApp);
    EXPECT_EQ(byName["Safari.app"]->bundleVersion, "2.0");
    for (const char* user : {"Tool.app", "Mine.app", "Inner.app", "Bare.app"}) {
        ASSERT_TRUE(byName.contains(user)) << user;
        EXPECT_FALSE(byName[user]->isSystemApp) << user;
    }
    EXPECT_FALSE(byName.contains("Helper.app"));
    EXPECT_FALSE(byName.contains("Caps.APP"));
    EXPECT_TRUE(byName["Bare.app"]->bundleID.isNull());
}

TEST(RelatedFilesTest, MatchingTakesWholeWordsOnly)
{
    const struct {
        const char* entry;
        const char* term;
        bool matches;
    } cases[] = {
        {"go", "Go", true},
        {"Go.conf", "go", true},
        {"go-build", "Go", true},
        {"go build", "go", true},
        {"google-chrome", "Go", false},
        {"gopher", "go", false},
        {"go2", "go", false},
        {"my-go", "go", false},
        {"org.example.FooBar.conf", "org.example.FooBar", true},
        {"org.example.FooBarBaz", "org.example.FooBar", false},
        {"Foo Studio", "foo studio", true},
        {"g", "go", false},
        {"anything", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RelatedAppFilesScanner::entryMatchesTerm(QString::fromUtf8(c.entry), QString::fromUtf8(c.term)), c.matches)
            << c.entry << " / " << c.term;
}

TEST(RelatedFilesTest, FindsLeftoversInOrderOnceAndLeavesDecoys)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    const QList<AppItemRef> apps = AppCatalogue::scan(PublicUtilities::applicationPaths());

    const QList<AppItemRef> foo = RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*byPath(apps, fixture.fooAppImage));
    // The application itself comes first and its leftovers follow in a fixed order.
    EXPECT_EQ(paths(foo), QStringList{fixture.fooAppImage} + fixture.fooLeftovers);
    for (const QString& decoy : fixture.fooDecoys)
        EXPECT_FALSE(paths(foo).contains(decoy)) << decoy.toStdString();
    // Every item is measured: the settings folder holds 3000 bytes.
    EXPECT_EQ(foo.at(1)->size, "3 KB");
    EXPECT_TRUE(foo.first()->isApplication);
    EXPECT_FALSE(foo.at(1)->isApplication);

    // Found by name and by identifier, listed once; a longer word is not Bar's.
    const QList<AppItemRef> bar = RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*byPath(apps, fixture.barFolder));
    // The name Bar and the identifier bar both match the settings folder, yet it appears once.
    EXPECT_EQ(paths(bar), (QStringList{fixture.barFolder, fixture.config("bar"), fixture.data("applications/bar.desktop")}));

    // The entry that is Qux itself is not its own leftover.
    const QList<AppItemRef> qux = RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*byPath(apps, fixture.quxEntry));
    EXPECT_EQ(paths(qux), QStringList{fixture.quxEntry});

    // The Flatpak's data folder goes with it.
    const QList<AppItemRef> zed = RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*byPath(apps, fixture.zedInstallation));
    EXPECT_EQ(paths(zed), (QStringList{fixture.zedInstallation, fixture.home(".var/app/org.example.Zed")}));

    // Without an identifier nothing is searched.
    const QList<AppItemRef> rogue = RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*byPath(apps, fixture.rogueAppImage));
    EXPECT_EQ(paths(rogue), QStringList{fixture.rogueAppImage});
}

TEST(RelatedFilesTest, SearchedFoldersAreNeverLeftovers)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    // An application whose name is that of the folder holding every
    // desktop entry, and one named after the Flatpak installations.
    AMAppItem applications;
    applications.isApplication = true;
    applications.path = fixture.fooAppImage;
    applications.termName = QStringLiteral("applications");
    applications.bundleID = QStringLiteral("flatpak");
    const QList<AppItemRef> items = RelatedAppFilesScanner::relatedFilesToApplicationAtPath(applications);
    EXPECT_EQ(paths(items), QStringList{fixture.fooAppImage});
}

TEST(SizeTest, MeasuresLogicalLengthsWithoutFollowingLinks)
{
    Sandbox sandbox;
    QDir().mkpath(sandbox.path("empty"));
    sandbox.writeFile("file", QByteArray(1234, 'a'));
    // The 95 files are spread over sub0, sub1 and sub2 by the remainder of the index, 10 bytes in
    // each, which makes 950 in all and needs the walk to go into subfolders.
    for (int i = 0; i < 95; ++i)
        sandbox.writeFile(QStringLiteral("many/sub%1/f%2").arg(i % 3).arg(i), QByteArray(10, 'x'));
    sandbox.writeFile("outside/big", QByteArray(100000, 'b'));
    QFile::link(sandbox.path("outside"), sandbox.path("many/link"));
    // A link counts as the length of its target path in bytes, not as what it points to. The
    // 100000 bytes behind it must therefore not appear in the sum.
    const qint64 linkLength = QFileInfo(sandbox.path("many/link")).symLinkTarget().toUtf8().size();

    EXPECT_EQ(PublicUtilities::sizeOfFileRef(sandbox.path("file")), 1234u);
    // An empty folder and a path that does not exist both give 0, so the size alone cannot tell
    // them apart.
    EXPECT_EQ(PublicUtilities::sizeOfFileRef(sandbox.path("empty")), 0u);
    EXPECT_EQ(PublicUtilities::sizeOfFileRef(sandbox.path("missing")), 0u);
    EXPECT_EQ(PublicUtilities::sizeOfFileRef(sandbox.path("many")), quint64(950 + linkLength));
}

/*
 * Tests what the catalogue reports as installed applications, which Flatpak identifiers it
 * accepts, how it names an AppImage without an entry, and how sizes on disk are measured. The scan
 * tests create a Sandbox first and, on Linux layouts, a FixtureHome on top of it, since the
 * fixture sets the environment that the application paths depend on. Only then do they scan and
 * look records up by path or name. The identifier and naming tests are plain tables that touch no
 * files.
 */
#include "FixtureHome.h"

#include "platform/InstalledApps.h"
#include "platform/Platform.h"
#include "platform/linux/LinuxInstalledApps.h"
#include "uninstaller/AppCatalogue.h"
#include "uninstaller/AppPaths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(CatalogueTest, FindsEachKindOnceWithItsDescription)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    const QList<AppItemRef> apps = AppCatalogue::scan(PublicUtilities::applicationPaths());

    using Kind = InstalledApp::Kind;
    // A nullptr identifier or version means that the record must hold none. QString treats null
    // and empty as equal, so either passes. Rogue and Helper have no desktop entry and so no
    // identifier; Foo has one, but its entry states no version.
    const struct {
        QString path;
        const char* name;
        const char* bundleID;
        const char* version;
        Kind kind;
        bool system;
    } expected[] = {
        {fixture.studioAppImage, "Foo Studio", "org.example.FooStudio", "1.2", Kind::AppImage, false},
        {fixture.rogueAppImage, "Rogue", nullptr, nullptr, Kind::AppImage, false},
        {fixture.helperAppImage, "Helper", nullptr, nullptr, Kind::AppImage, false},
        {fixture.fooAppImage, "Foo", "org.example.Foo", nullptr, Kind::AppImage, false},
        {fixture.fooBarAppImage, "Foo Bar", "com.foobar.FooBar", nullptr, Kind::AppImage, false},
        {fixture.barFolder, "Bar", "bar", nullptr, Kind::Folder, false},
        {fixture.bazFolder, "Baz", "baz", nullptr, Kind::Folder, false},
        {fixture.quuxFolder, "Quux", "quux", nullptr, Kind::Folder, false},
        {fixture.wrenchFolder, "Wrench", "wrench", nullptr, Kind::Folder, false},
        {fixture.alphaFolder, "Alpha", "alpha", nullptr, Kind::Folder, false},
        {fixture.betaFolder, "Beta", "beta", nullptr, Kind::Folder, false},
        {fixture.soloFolder, "Solo", "solo", nullptr, Kind::Folder, false},
        {fixture.quxEntry, "Qux", "qux", nullptr, Kind::Package, false},
        {fixture.zedInstallation, "Zed", "org.example.Zed", "3.1", Kind::Flatpak, false},
        {fixture.fappInstallation, "Fapp", "org.foo.Fapp", nullptr, Kind::Flatpak, false},
        {fixture.pkgEntry, "Pkg", "pkg", nullptr, Kind::Package, true},
        {fixture.fooToolsEntry, "Foo Tools", "foo-tools", nullptr, Kind::Package, true},
    };
    for (const auto& want : expected) {
        const AppItemRef app = byPath(apps, want.path);
        // byPath() gives an empty reference for an unknown path, so the test has to stop here
        // before the record is dereferenced.
        ASSERT_TRUE(app) << want.path.toStdString();
        EXPECT_EQ(app->name, QString::fromUtf8(want.name));
        EXPECT_EQ(app->bundleID, want.bundleID ? QString::fromLatin1(want.bundleID) : QString()) << want.name;
        EXPECT_EQ(app->bundleVersion, want.version ? QString::fromLatin1(want.version) : QString()) << want.name;
        EXPECT_EQ(app->kind, want.kind) << want.name;
        EXPECT_EQ(app->isSystemApp, want.system) << want.name;
        EXPECT_EQ(app->isSystemAppStr, want.system ? "YES" : "NO");
        // A scan leaves sizes unmeasured: Zed has a file of 4096 bytes below it and still reads
        // 0KB.
        EXPECT_EQ(app->size, "0KB");
    }
    EXPECT_TRUE(byPath(apps, fixture.zedInstallation)->userInstallation);

    // Each application once: the AppImage's and the folder's own entries
    // only describe them, links are not applications, the entries naming
    // "--all" are no Flatpaks, and hidden entries are not applications.
    QStringList sandboxed;
    for (const QString& path : paths(apps)) {
        // Applications of the machine running the test may turn up too, so only paths below the
        // sandbox count. All 17 rows were found above, so an equal count rules out extras and
        // duplicates.
        if (path.startsWith(sandbox.root()))
            sandboxed << path;
    }
    EXPECT_EQ(sandboxed.size(), qsizetype(std::size(expected))) << sandboxed.join('\n').toStdString();
}

TEST(CatalogueTest, AnApplicationFolderHoldsNoOtherApplication)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    const QStringList found = paths(AppCatalogue::scan(PublicUtilities::applicationPaths()));

    // Removing any of these would take another application, a save file or
    // whatever a link leads to.
    for (const QString& path : {fixture.games, fixture.games + "/again", fixture.home("Applications/Shortcut.AppImage"),
                                fixture.home("Applications/Tools"), fixture.opt("vendor")})
        EXPECT_FALSE(found.contains(path)) << path.toStdString();
    // Compares every pair of results. The added slash keeps a path from matching itself, and keeps
    // a folder Bar from matching a neighbour called Barcode.
    for (const QString& path : found) {
        for (const QString& other : found)
            EXPECT_FALSE(other.startsWith(path + '/')) << other.toStdString() << " lies in " << path.toStdString();
    }
}

TEST(CatalogueTest, ASearchedFolderThatIsALinkIsFollowed)
{
    Sandbox sandbox;
    FixtureHome fixture(sandbox);
    // ~/Applications on another disk.
    const QString disk = sandbox.path("disk/Applications");
    QDir().mkpath(sandbox.path("disk"));
    // The parent folder must exist before the rename, and the old name must be free before the
    // link can take it. The fixture's paths still begin with home/Applications, so the records
    // have to keep the path as searched, not the one on the disk.
    ASSERT_TRUE(QDir().rename(fixture.home("Applications"), disk));
    ASSERT_TRUE(QFile::link(disk, fixture.home("Applications")));

    const QList<AppItemRef> apps = AppCatalogue::scan(PublicUtilities::applicationPaths());
    for (const QString& path : {fixture.studioAppImage, fixture.barFolder, fixture.bazFolder, fixture.rogueAppImage})
        EXPECT_TRUE(byPath(apps, path)) << path.toStdString();
    EXPECT_FALSE(byPath(apps, fixture.games));
    // Its entry only describes it, though it names the program on the disk.
    EXPECT_FALSE(byPath(apps, fixture.data("applications/bar.desktop")));
}

TEST(CatalogueTest, FlatpakIdentifiers)
{
    // An identifier needs at least three parts, none empty or starting with a digit, and a hyphen
    // is allowed in the last part only. The newline has its own row because $ in a regular
    // expression also matches before a final one. The last two rows fix the length limit:
    // "org.example." has 12 characters, so 243 more make 255, which passes, and 244 more make 256,
    // which fails.
    const struct {
        QString id;
        bool valid;
    } cases[] = {
        {"org.example.Zed", true},
        {"org.foo.Fapp.Devel", true},
        {"io.github.some_user.App", true},
        {"org.example._private", true},
        {"org.example.my-app", true},
        {"org.my-site.App", false},
        {"--all", false},
        {"org.example", false},
        {"org..App", false},
        {".org.example.App", false},
        {"org.example.App.", false},
        {"org.example.1App", false},
        {"org.example.App\n", false},
        {"org.example.App --all", false},
        {"org.example/App", false},
        {"", false},
        {"org.example." + QString(243, 'a'), true},
        {"org.example." + QString(244, 'a'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinuxInstalledApps::isFlatpakAppId(c.id), c.valid) << c.id.toStdString();
}

TEST(CatalogueTest, AppImageNamesComeFromTheFileWithoutAnEntry)
{
    // The name ends where a hyphen or underscore leads into a version, with or without a "v".
    // "1.0" is kept whole, since nothing would be left without it.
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
    auto bundle = [&](const QString& relative, const QByteArray& identifier) {
        QByteArray plist = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
        if (!identifier.isNull())
            plist += "<key>CFBundleIdentifier</key><string>" + identifier + "</string>";
        plist += "<key>CFBundleShortVersionString</key><string>2.0</string></dict></plist>";
        sandbox.writeFile(QStringLiteral("toolroot/Applications/") + relative + QStringLiteral("/Contents/Info.plist"), plist);
    };
    // Only an identifier that begins with "com.apple." in exactly that case marks a system
    // application. "com.Apple.tool" differs in case and "org.com.apple.mine" has the text in the
    // middle, so both count as the user's.
    bundle(QStringLiteral("Safari.app"), "com.apple.Safari");
    bundle(QStringLiteral("Utilities/Tool.app"), "com.Apple.tool");
    bundle(QStringLiteral("Mine.app"), "org.com.apple.mine");
    // Lies inside another bundle and must not be listed on its own.
    bundle(QStringLiteral("Mine.app/Contents/Helper.app"), "org.helper");
    // The capital extension makes Caps.APP an ordinary folder here, so the search goes into it and
    // finds Inner.app.
    bundle(QStringLiteral("Caps.APP/Inner.app"), "org.inner");
    // Has no Info.plist at all, yet must be listed, with a null identifier.
    QDir().mkpath(apps + QStringLiteral("/Bare.app"));

    const QList<AppItemRef> found = AppCatalogue::scan(PublicUtilities::applicationPaths());
    QHash<QString, AppItemRef> byName;
    for (const AppItemRef& app : found)
        byName.insert(app->name, app);
    // insert() replaces an earlier record of the same name, so equal sizes prove that no name was
    // found twice.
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

TEST(SizeTest, MeasuresLogicalLengthsWithoutFollowingLinks)
{
    Sandbox sandbox;
    QDir().mkpath(sandbox.path("empty"));
    sandbox.writeFile("file", QByteArray(1234, 'a'));
    for (int i = 0; i < 95; ++i)
        sandbox.writeFile(QStringLiteral("many/sub%1/f%2").arg(i % 3).arg(i), QByteArray(10, 'x'));
    sandbox.writeFile("outside/big", QByteArray(100000, 'b'));
    QFile::link(sandbox.path("outside"), sandbox.path("many/link"));
    // A link counts as the length of the target path it stores, not as the 100000 bytes behind it.
    const qint64 linkLength = QFileInfo(sandbox.path("many/link")).symLinkTarget().toUtf8().size();

    EXPECT_EQ(PublicUtilities::sizeOfFileRef(sandbox.path("file")), 1234u);
    EXPECT_EQ(PublicUtilities::sizeOfFileRef(sandbox.path("empty")), 0u);
    EXPECT_EQ(PublicUtilities::sizeOfFileRef(sandbox.path("missing")), 0u);
    // 95 files of 10 bytes in three subfolders make 950; the folders themselves add nothing.
    EXPECT_EQ(PublicUtilities::sizeOfFileRef(sandbox.path("many")), quint64(950 + linkLength));
}

/*
 * Builds, inside a Sandbox, the small home that the uninstaller tests work on. The constructor
 * points the environment at the sandbox and reloads Platform, then writes programs, desktop
 * entries and leftovers, and keeps in members the paths that tests compare with results. The path
 * helpers place names below the sandbox's folders, and entry() writes the desktop files,
 * autostart() going through it. byPath() and paths() serve the other side, picking records or
 * paths out of a scan's result.
 */
#include "FixtureHome.h"

#include "platform/Platform.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Keeps a reference to the sandbox, not a copy, so the sandbox must outlive the fixture.
FixtureHome::FixtureHome(Sandbox& box) : sandbox(box)
{
    sandbox.setEnv("XDG_STATE_HOME", sandbox.path(QStringLiteral("state")));
    sandbox.setEnv("XDG_DATA_DIRS", sandbox.path(QStringLiteral("usr/share")));
    sandbox.setEnv("FLATPAK_SYSTEM_DIR", sandbox.path(QStringLiteral("flatpak-system")));
    sandbox.setEnv("ZELVORN_OPT_ROOT", sandbox.path(QStringLiteral("opt")));
    // A value inherited from the machine would move Flatpak's user installation away from
    // data/flatpak, where the fixture writes it.
    sandbox.unsetEnv("FLATPAK_USER_DIR");
    // Has to follow the environment changes above, so that the platform's folders are worked out
    // from the sandbox's values.
    Platform::reload();
    // File names are appended straight to this, so the slash at the end is needed.
    const QString entries = data(QStringLiteral("applications/"));

    // The file name alone would give "FooStudio" without the space; the entry supplies "Foo
    // Studio" as well as the identifier, which is its own file name without ".desktop".
    studioAppImage = writeProgram(home(QStringLiteral("Applications/FooStudio-1.2-x86_64.AppImage")));
    entry(entries + QStringLiteral("org.example.FooStudio.desktop"),
          {QStringLiteral("Name=Foo Studio"), QStringLiteral("Exec=\"%1\" %U").arg(studioAppImage), QStringLiteral("Icon=foo-studio"),
           QStringLiteral("X-AppImage-Version=1.2")});

    barFolder = home(QStringLiteral("Applications/Bar"));
    // The program lies one level down in bin, so the scan must climb from the Exec path to reach
    // the application's folder.
    const QString bar = writeProgram(barFolder + QStringLiteral("/bin/bar"));
    entry(entries + QStringLiteral("bar.desktop"), {QStringLiteral("Name=Bar"), QStringLiteral("Exec=%1").arg(bar)});

    // This program lies in ~/bin, outside the application folders, so the entry itself stands for
    // the application and quxEntry holds the path of the desktop file.
    const QString qux = writeProgram(home(QStringLiteral("bin/qux")));
    quxEntry = entry(entries + QStringLiteral("qux.desktop"), {QStringLiteral("Name=Qux"), QStringLiteral("Exec=%1").arg(qux)});

    const QString flatpak = data(QStringLiteral("flatpak"));
    const QString flatpakEntries = flatpak + QStringLiteral("/exports/share/applications/");
    zedInstallation = flatpak + QStringLiteral("/app/org.example.Zed");
    // Two releases are listed, newest first; the catalogue has to report 3.1, not 3.0.
    sandbox.writeFile(QStringLiteral("data/flatpak/app/org.example.Zed/current/active/files/share/metainfo/org.example.Zed.metainfo.xml"),
                      "<component><releases><release version=\"3.1\" date=\"2026-01-01\"/><release version=\"3.0\"/></releases></component>");
    sandbox.writeFile(QStringLiteral("data/flatpak/app/org.example.Zed/current/active/files/bin/zed"), QByteArray(4096, 'z'));
    entry(flatpakEntries + QStringLiteral("org.example.Zed.desktop"),
          {QStringLiteral("Name=Zed"), QStringLiteral("Exec=/usr/bin/flatpak run org.example.Zed"), QStringLiteral("X-Flatpak=org.example.Zed")});
    sandbox.writeFile(QStringLiteral("home/.var/app/org.example.Zed/config/settings"), "zed");

    // Options stand between "run" and the identifier in this Exec line, so the word after "run" is
    // not the application.
    fappInstallation = flatpak + QStringLiteral("/app/org.foo.Fapp");
    sandbox.writeFile(QStringLiteral("data/flatpak/app/org.foo.Fapp/current/active/files/bin/fapp"), "fapp");
    entry(flatpakEntries + QStringLiteral("org.foo.Fapp.desktop"),
          {QStringLiteral("Name=Fapp"),
           QStringLiteral("Exec=/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=fapp org.foo.Fapp"),
           QStringLiteral("X-Flatpak=org.foo.Fapp")});
    // Each would put its "application" on flatpak's command line.
    entry(flatpakEntries + QStringLiteral("evil.desktop"),
          {QStringLiteral("Name=Evil"), QStringLiteral("Exec=/usr/bin/flatpak run org.evil.App"), QStringLiteral("X-Flatpak=--all")});
    // Without an X-Flatpak line, "--all" can be read only from the file name or the command, a
    // different route from the entry above.
    entry(flatpakEntries + QStringLiteral("--all.desktop"), {QStringLiteral("Name=All"), QStringLiteral("Exec=/usr/bin/flatpak run --all")});

    // Lies below the folder named in XDG_DATA_DIRS, not in the user's data, and the catalogue is
    // expected to mark it as a system application.
    pkgEntry = entry(sandbox.path(QStringLiteral("usr/share/applications/pkg.desktop")), {QStringLiteral("Name=Pkg"), QStringLiteral("Exec=true")});
    fooToolsEntry = entry(sandbox.path(QStringLiteral("usr/share/applications/foo-tools.desktop")),
                          {QStringLiteral("Name=Foo Tools"), QStringLiteral("Exec=true")});
    // Shown nowhere.
    entry(sandbox.path(QStringLiteral("usr/share/applications/hidden.desktop")),
          {QStringLiteral("Name=Hidden"), QStringLiteral("Exec=true"), QStringLiteral("NoDisplay=true")});

    // A folder of games is no game: each has a folder of its own, and the
    // save file is nobody's program.
    games = home(QStringLiteral("Applications/Games"));
    rogueAppImage = writeProgram(games + QStringLiteral("/Rogue.AppImage"));
    // Leads back to its own parent: a search that followed it would go round in circles or find
    // Rogue a second time.
    QFile::link(games, games + QStringLiteral("/again"));
    // Following this link would list Rogue twice under two paths.
    QFile::link(rogueAppImage, home(QStringLiteral("Applications/Shortcut.AppImage")));
    // Baz keeps its program directly in its folder and Quux in bin, so the climb from the program
    // must stop at different heights, both times below Games.
    bazFolder = games + QStringLiteral("/Baz");
    quuxFolder = games + QStringLiteral("/Quux");
    entry(entries + QStringLiteral("baz.desktop"),
          {QStringLiteral("Name=Baz"), QStringLiteral("Exec=%1").arg(writeProgram(bazFolder + QStringLiteral("/baz")))});
    entry(entries + QStringLiteral("quux.desktop"),
          {QStringLiteral("Name=Quux"), QStringLiteral("Exec=%1").arg(writeProgram(quuxFolder + QStringLiteral("/bin/quux")))});
    sandbox.writeFile(QStringLiteral("home/Applications/Games/save.dat"), "level 12");

    // Wrench's program is the only one with an entry in Tools, but Helper
    // lies there too.
    wrenchFolder = home(QStringLiteral("Applications/Tools/Wrench"));
    helperAppImage = writeProgram(home(QStringLiteral("Applications/Tools/Helper.AppImage")));
    entry(entries + QStringLiteral("wrench.desktop"),
          {QStringLiteral("Name=Wrench"), QStringLiteral("Exec=%1").arg(writeProgram(wrenchFolder + QStringLiteral("/wrench")))});

    // Alpha and Beta share the folder vendor, so the climb from either program has to stop below
    // it. Solo's program lies at solo/app/bin/solo with nothing else in solo, so there the climb
    // goes up to solo itself.
    alphaFolder = opt(QStringLiteral("vendor/Alpha"));
    betaFolder = opt(QStringLiteral("vendor/Beta"));
    soloFolder = opt(QStringLiteral("solo"));
    entry(entries + QStringLiteral("alpha.desktop"),
          {QStringLiteral("Name=Alpha"), QStringLiteral("Exec=%1").arg(writeProgram(alphaFolder + QStringLiteral("/alpha")))});
    entry(entries + QStringLiteral("beta.desktop"),
          {QStringLiteral("Name=Beta"), QStringLiteral("Exec=%1").arg(writeProgram(betaFolder + QStringLiteral("/bin/beta")))});
    entry(entries + QStringLiteral("solo.desktop"),
          {QStringLiteral("Name=Solo"), QStringLiteral("Exec=%1").arg(writeProgram(soloFolder + QStringLiteral("/app/bin/solo")))});

    // The file name carries 2.0 but the entry has no X-AppImage-Version, and the catalogue is
    // expected to report no version.
    fooAppImage = writeProgram(home(QStringLiteral("Applications/Foo-2.0-x86_64.AppImage")));
    entry(entries + QStringLiteral("org.example.Foo.desktop"), {QStringLiteral("Name=Foo"), QStringLiteral("Exec=%1").arg(fooAppImage)});
    // The name begins with "Foo", so matching Foo by its beginning alone would take in this
    // application as well.
    fooBarAppImage = writeProgram(home(QStringLiteral("Applications/FooBar.AppImage")));
    entry(entries + QStringLiteral("com.foobar.FooBar.desktop"), {QStringLiteral("Name=Foo Bar"), QStringLiteral("Exec=%1").arg(fooBarAppImage)});

    // Foo Studio's files, in collector order: settings, caches, logs, saved
    // state, data, tickets.
    sandbox.writeFile(QStringLiteral("config/Foo Studio/settings.ini"), QByteArray(3000, 's'));
    sandbox.writeFile(QStringLiteral("config/org.example.FooStudio.conf"), "x");
    sandbox.writeFile(QStringLiteral("cache/foostudio/blob"), QByteArray(5000, 'c'));
    sandbox.writeFile(QStringLiteral("state/FOO STUDIO.log"), "log");
    sandbox.writeFile(QStringLiteral("home/.var/app/org.example.FooStudio/data"), "state");
    sandbox.writeFile(QStringLiteral("data/Foo Studio Backups/monday"), "b");
    sandbox.writeFile(QStringLiteral("config/autostart/org.example.FooStudio.desktop"), "[Desktop Entry]\n");
    // The order matters, as it is the order in which the leftovers are listed. Folders stand for
    // what is in them: cache/foostudio is named, not the blob inside. Foo Studio's own desktop
    // entry, written near the top, belongs here too.
    studioLeftovers = {config(QStringLiteral("Foo Studio")),
                       config(QStringLiteral("org.example.FooStudio.conf")),
                       sandbox.path(QStringLiteral("cache/foostudio")),
                       sandbox.path(QStringLiteral("state/FOO STUDIO.log")),
                       home(QStringLiteral(".var/app/org.example.FooStudio")),
                       data(QStringLiteral("Foo Studio Backups")),
                       data(QStringLiteral("applications/org.example.FooStudio.desktop")),
                       config(QStringLiteral("autostart/org.example.FooStudio.desktop"))};
    // The name is followed by a further word here, so this is offered but left for the user to
    // tick.
    studioUnticked = {data(QStringLiteral("Foo Studio Backups"))};

    // Begins with the name but is a longer word; holds the name in the
    // middle; is only the start of the name; is a document in Downloads;
    // or a folder the search itself looks in.
    sandbox.writeFile(QStringLiteral("config/FooStudioPro/x"), "x");
    sandbox.writeFile(QStringLiteral("config/my-foo studio"), "x");
    sandbox.writeFile(QStringLiteral("cache/foo/x"), "x");
    sandbox.writeFile(QStringLiteral("data/org.example.FooStudioBeta/x"), "x");
    sandbox.writeFile(QStringLiteral("home/Downloads/FooStudio-setup.txt"), "dl");
    studioDecoys = {config(QStringLiteral("FooStudioPro")), config(QStringLiteral("my-foo studio")),
                    sandbox.path(QStringLiteral("cache/foo")), data(QStringLiteral("org.example.FooStudioBeta")),
                    home(QStringLiteral("Downloads/FooStudio-setup.txt"))};

    // Bar's settings match both its name and its identifier.
    sandbox.writeFile(QStringLiteral("config/bar/bar.conf"), "x");
    // A longer word that merely begins with "bar".
    sandbox.writeFile(QStringLiteral("config/barcode/x"), "x");

    // Foo's own files, Foo Bar's, the user's, and some named loosely after Foo.
    for (const char* file : {"config/Foo/settings", "config/org.example.Foo.json", "state/FOO.log", "home/.var/app/org.example.Foo/cache",
                             "config/Foo Bar/settings", "data/Foo Bar/library", "config/Foo Barn/x", "data/foo-photos/1.jpg",
                             "data/Foo-Backups/monday", "config/foo-tools/x", "home/Downloads/Foo Report.pdf",
                             "home/Downloads/Foo Tax 2023.pdf", "home/Downloads/Foo-2.1-x86_64.AppImage", "home/Downloads/foo_2.1_amd64.deb",
                             "home/Downloads/Foo-2.1.tar.gz", "home/Downloads/Foo-2.1/README", "home/Downloads/Foo Bar-1.0.AppImage",
                             "home/.var/app/org.foo.Fapp/data/x", "config/org.foo.Fapp.Devel/x"})
        sandbox.writeFile(QString::fromUtf8(file), "x");
    // Nothing in this file's name points to Foo; only its Exec line does, with the path in quotes
    // and an option after it.
    autostart(QStringLiteral("zz-tray-helper.desktop"), QStringLiteral("\"%1\" --tray").arg(fooAppImage));
    autostart(QStringLiteral("Start me.desktop"), QStringLiteral("flatpak run --command=fapp org.foo.Fapp"));
    // The identifier begins with Fapp's but is that of another application, so comparing
    // beginnings would confuse the two.
    autostart(QStringLiteral("devel.desktop"), QStringLiteral("flatpak run org.foo.Fapp.Devel"));
    // Starts Foo Bar, so it must not be counted as Foo's.
    autostart(QStringLiteral("other.desktop"), fooBarAppImage);
}

QString FixtureHome::home(const QString& relative) const
{
    // An empty name gives the home folder itself, without a slash at the end.
    return relative.isEmpty() ? sandbox.path(QStringLiteral("home")) : sandbox.path(QStringLiteral("home/") + relative);
}

QString FixtureHome::config(const QString& relative) const
{
    return sandbox.path(QStringLiteral("config/") + relative);
}

QString FixtureHome::data(const QString& relative) const
{
    return sandbox.path(QStringLiteral("data/") + relative);
}

QString FixtureHome::opt(const QString& relative) const
{
    return sandbox.path(QStringLiteral("opt/") + relative);
}

// Creates missing parent folders and replaces an existing file. The two lines every entry starts
// with are added here, so callers pass only their own keys, such as "Name=Bar". The path comes
// back unchanged, which lets the constructor write an entry and store its path in one statement.
QString FixtureHome::entry(const QString& path, const QStringList& lines) const
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(("[Desktop Entry]\nType=Application\n" + lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return path;
}

QString FixtureHome::autostart(const QString& name, const QString& exec) const
{
    // The file name doubles as the Name value, so other.desktop gets "Name=other.desktop".
    return entry(config(QStringLiteral("autostart/") + name), {QStringLiteral("Name=") + name, QStringLiteral("Exec=") + exec});
}

bool FixtureHome::startBar(QProcess& process) const
{
    const QString program = barFolder + QStringLiteral("/bin/bar");
    // QFile::copy() does not overwrite, so the program written by the constructor has to go first.
    // A copy, unlike a link, makes the running executable's own path lie in Bar's folder.
    QFile::remove(program);
    if (!QFile::copy(QStringLiteral("/bin/sleep"), program))
        return false;
    // Sleeps for 300 seconds, so that it is still running while a test looks at it. The process
    // belongs to the caller, and QProcess kills it on destruction if it has not ended by then.
    process.start(program, {QStringLiteral("300")});
    return process.waitForStarted();
}

// Compares paths as exact strings, resolving no links, and returns the first match. Callers test
// the result before using it, as it is empty when nothing matches.
AppItemRef byPath(const QList<AppItemRef>& items, const QString& path)
{
    for (const AppItemRef& item : items) {
        if (item->path == path)
            return item;
    }
    return {};
}

// Keeps order and duplicates, so a test that counts the result notices an application listed
// twice.
QStringList paths(const QList<AppItemRef>& items)
{
    QStringList all;
    for (const AppItemRef& item : items)
        all << item->path;
    return all;
}

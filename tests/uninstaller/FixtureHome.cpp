/*
 * Builds a small home directory inside a Sandbox for the uninstaller tests to scan, list and
 * delete. The constructor first points the environment at sandbox folders and reloads Platform,
 * then writes programs, desktop entries, a Flatpak tree and the leftovers and decoys of one
 * application. Paths that tests compare against are kept in the members, so the files on disk and
 * those members have to change together. The small path helpers map a relative name to the
 * sandbox's home, config or data folder, and entry() writes the desktop files.
 */
#include "FixtureHome.h"

#include "platform/Platform.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Keeps a reference, not a copy: the sandbox has to outlive the fixture, because home(), config()
// and data() go through it on every call.
FixtureHome::FixtureHome(Sandbox& box) : sandbox(box)
{
    sandbox.setEnv("XDG_STATE_HOME", sandbox.path(QStringLiteral("state")));
    sandbox.setEnv("XDG_DATA_DIRS", sandbox.path(QStringLiteral("usr/share")));
    sandbox.setEnv("FLATPAK_SYSTEM_DIR", sandbox.path(QStringLiteral("flatpak-system")));
    sandbox.unsetEnv("FLATPAK_USER_DIR");
    // Comes after the environment changes and before any file is written, so that what Platform
    // reloads is based on the sandbox's folders.
    Platform::reload();

    fooAppImage = writeProgram(home(QStringLiteral("Applications/FooStudio-1.2-x86_64.AppImage")));
    // The path is quoted in Exec and followed by %U, so a reader of the entry has to strip both to
    // get back to fooAppImage. arg() replaces only the numbered %1 and leaves %U as it is.
    entry(data(QStringLiteral("applications/org.example.FooStudio.desktop")),
          {QStringLiteral("Name=Foo Studio"), QStringLiteral("Exec=\"%1\" %U").arg(fooAppImage), QStringLiteral("Icon=foo-studio"),
           QStringLiteral("X-AppImage-Version=1.2")});

    // The application is the folder, while its entry runs bin/bar two levels below; tests look Bar
    // up by barFolder, not by the program.
    barFolder = home(QStringLiteral("Applications/Bar"));
    const QString bar = writeProgram(barFolder + QStringLiteral("/bin/bar"));
    entry(data(QStringLiteral("applications/bar.desktop")), {QStringLiteral("Name=Bar"), QStringLiteral("Exec=%1").arg(bar)});

    // Lies in home/bin, outside Applications, so only the entry's path is kept for the tests.
    const QString qux = writeProgram(home(QStringLiteral("bin/qux")));
    quxEntry = entry(data(QStringLiteral("applications/qux.desktop")), {QStringLiteral("Name=Qux"), QStringLiteral("Exec=%1").arg(qux)});

    const QString flatpak = data(QStringLiteral("flatpak"));
    zedInstallation = flatpak + QStringLiteral("/app/org.example.Zed");
    // Two releases are listed with the newer first: a reader that took the last one would report
    // 3.0 instead of 3.1.
    sandbox.writeFile(QStringLiteral("data/flatpak/app/org.example.Zed/current/active/files/share/metainfo/org.example.Zed.metainfo.xml"),
                      "<component><releases><release version=\"3.1\" date=\"2026-01-01\"/><release version=\"3.0\"/></releases></component>");
    sandbox.writeFile(QStringLiteral("data/flatpak/app/org.example.Zed/current/active/files/bin/zed"), QByteArray(4096, 'z'));
    // Exec names the flatpak command rather than a file of the application, so the identifier has
    // to come from X-Flatpak or the arguments.
    entry(flatpak + QStringLiteral("/exports/share/applications/org.example.Zed.desktop"),
          {QStringLiteral("Name=Zed"), QStringLiteral("Exec=/usr/bin/flatpak run org.example.Zed"), QStringLiteral("X-Flatpak=org.example.Zed")});
    sandbox.writeFile(QStringLiteral("home/.var/app/org.example.Zed/config/settings"), "zed");

    // Sits below the folder named in XDG_DATA_DIRS, which is what sets it apart from the entries
    // in the user's data folder.
    pkgEntry = entry(sandbox.path(QStringLiteral("usr/share/applications/pkg.desktop")), {QStringLiteral("Name=Pkg"), QStringLiteral("Exec=true")});
    // Shown nowhere.
    entry(sandbox.path(QStringLiteral("usr/share/applications/hidden.desktop")),
          {QStringLiteral("Name=Hidden"), QStringLiteral("Exec=true"), QStringLiteral("NoDisplay=true")});

    rogueAppImage = writeProgram(home(QStringLiteral("Applications/Games/Rogue.AppImage")));
    // The link "again" inside Games points to Games itself. A scan that followed it would meet
    // Rogue.AppImage again and again under ever longer paths.
    QFile::link(home(QStringLiteral("Applications/Games")), home(QStringLiteral("Applications/Games/again")));

    // Foo Studio's files, in collector order: settings, caches, logs, saved
    // state, data, downloads, tickets.
    sandbox.writeFile(QStringLiteral("config/Foo Studio/settings.ini"), QByteArray(3000, 's'));
    sandbox.writeFile(QStringLiteral("config/org.example.FooStudio.conf"), "x");
    sandbox.writeFile(QStringLiteral("cache/foostudio/blob"), QByteArray(5000, 'c'));
    sandbox.writeFile(QStringLiteral("state/FOO STUDIO.log"), "log");
    sandbox.writeFile(QStringLiteral("home/.var/app/org.example.FooStudio/data"), "state");
    sandbox.writeFile(QStringLiteral("home/Downloads/FooStudio-setup.txt"), "dl");
    sandbox.writeFile(QStringLiteral("config/autostart/org.example.FooStudio.desktop"), "[Desktop Entry]\n");
    // Names what is removed as a whole: the folder "Foo Studio", not settings.ini inside it. The
    // order is compared exactly, and the desktop entry near the end is the one written at the
    // start of the constructor.
    fooLeftovers = {config(QStringLiteral("Foo Studio")),
                    config(QStringLiteral("org.example.FooStudio.conf")),
                    sandbox.path(QStringLiteral("cache/foostudio")),
                    sandbox.path(QStringLiteral("state/FOO STUDIO.log")),
                    home(QStringLiteral(".var/app/org.example.FooStudio")),
                    home(QStringLiteral("Downloads/FooStudio-setup.txt")),
                    data(QStringLiteral("applications/org.example.FooStudio.desktop")),
                    config(QStringLiteral("autostart/org.example.FooStudio.desktop"))};

    // Begins with the name but is a longer word; holds the name in the
    // middle; is only the start of the name; or a folder the search itself
    // looks in.
    sandbox.writeFile(QStringLiteral("config/FooStudioPro/x"), "x");
    sandbox.writeFile(QStringLiteral("config/my-foo studio"), "x");
    sandbox.writeFile(QStringLiteral("cache/foo/x"), "x");
    sandbox.writeFile(QStringLiteral("data/org.example.FooStudioBeta/x"), "x");
    fooDecoys = {config(QStringLiteral("FooStudioPro")), config(QStringLiteral("my-foo studio")),
                 sandbox.path(QStringLiteral("cache/foo")), data(QStringLiteral("org.example.FooStudioBeta"))};

    // Bar's settings match both its name and its identifier.
    sandbox.writeFile(QStringLiteral("config/bar/bar.conf"), "x");
    // "barcode" only starts with Bar's name, so it must not be taken for Bar's settings.
    sandbox.writeFile(QStringLiteral("config/barcode/x"), "x");
}

QString FixtureHome::home(const QString& relative) const
{
    // An empty argument gives the home itself without a trailing slash, so the result can be
    // compared with paths that have none.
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

// Writes a desktop file with the common header followed by the given lines, and returns the path
// so that callers can store it. {"Name=Bar", "Exec=x"} becomes four lines, each ended by a
// newline. A failed open is not reported: the path is returned all the same, and the test then
// fails later for want of the application.
QString FixtureHome::entry(const QString& path, const QStringList& lines) const
{
    // QFile creates the file but not its folders, so these have to exist before the open.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(("[Desktop Entry]\nType=Application\n" + lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return path;
}

#include "platform/linux/LinuxStandardFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// An unset variable reads as an empty string, which is not absolute, so it takes the fallback as
// well.
QString envFolder(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    // The base directory specification ignores relative paths.
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : fallback;
}

QString home()
{
    return QDir::cleanPath(QDir::homePath());
}

const char kSnapEntries[] = "/var/lib/snapd/desktop/applications";

QString configHome()
{
    return envFolder("XDG_CONFIG_HOME", home() + QStringLiteral("/.config"));
}

} // namespace

LinuxStandardFolders::LinuxStandardFolders() : opt_(envFolder("ZELVORN_OPT_ROOT", QStringLiteral("/opt"))) {}

QString LinuxStandardFolders::dataHome()
{
    return envFolder("XDG_DATA_HOME", home() + QStringLiteral("/.local/share"));
}

QStringList LinuxStandardFolders::dataDirs()
{
    QStringList dirs;
    for (const QString& dir : qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            dirs << QDir::cleanPath(dir);
    }
    // The default also applies when the variable is set but has no absolute entry:
    // "share:/srv/share/" gives just "/srv/share", while "share" alone gives the two defaults.
    if (dirs.isEmpty())
        dirs << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    return dirs;
}

QString LinuxStandardFolders::autostartDir()
{
    return configHome() + QStringLiteral("/autostart");
}

QString LinuxStandardFolders::flatpakUserDir()
{
    return envFolder("FLATPAK_USER_DIR", dataHome() + QStringLiteral("/flatpak"));
}

QString LinuxStandardFolders::flatpakSystemDir()
{
    return envFolder("FLATPAK_SYSTEM_DIR", QStringLiteral("/var/lib/flatpak"));
}

QStringList LinuxStandardFolders::applicationPaths() const
{
    const QString exports = QStringLiteral("/exports/share/applications");
    QStringList folders{home() + QStringLiteral("/Applications"), dataHome() + QStringLiteral("/applications"),
                        flatpakUserDir() + exports, flatpakSystemDir() + exports, opt_};
    QStringList shared;
    for (const QString& dir : dataDirs())
        shared << dir + QStringLiteral("/applications");
    const QString snaps = QLatin1String(kSnapEntries);
    if (!shared.contains(snaps)) {
        // Snap entries are listed before the distribution's own.
        const qsizetype distribution = shared.indexOf(QStringLiteral("/usr/share/applications"));
        shared.insert(distribution < 0 ? shared.size() : distribution, snaps);
    }
    for (const QString& folder : std::as_const(shared)) {
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QStringList LinuxStandardFolders::libraryFolders(LibraryFolder kind) const
{
    switch (kind) {
    case LibraryFolder::Preferences:
        return {configHome()};
    case LibraryFolder::Caches:
        return {envFolder("XDG_CACHE_HOME", home() + QStringLiteral("/.cache"))};
    case LibraryFolder::Logs:
        return {envFolder("XDG_STATE_HOME", home() + QStringLiteral("/.local/state"))};
    case LibraryFolder::SavedState:
        return {home() + QStringLiteral("/.var/app")};
    case LibraryFolder::ApplicationSupport:
        return {dataHome()};
    case LibraryFolder::Downloads: {
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // Without a download folder of its own the home folder stands in,
        // and that is never searched.
        if (downloads.isEmpty() || QDir::cleanPath(downloads) == home())
            return {};
        return {QDir::cleanPath(downloads)};
    }
    case LibraryFolder::Tickets:
        return {dataHome() + QStringLiteral("/applications"), autostartDir()};
    }
    return {};
}

QString LinuxStandardFolders::ticketTerm(const QString& name, const QString& bundleID) const
{
    Q_UNUSED(name);
    // Without an ID the term would be a bare ".desktop", which fits every desktop entry.
    if (bundleID.isEmpty())
        return {};
    return bundleID + QStringLiteral(".desktop");
}

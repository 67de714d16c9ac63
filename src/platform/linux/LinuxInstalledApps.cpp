/*
 * Finds the applications in a list of folders and uninstalls Flatpaks. A scan first reads the
 * desktop entries of all entry folders into an index, then takes the folders in the given order:
 * one named "applications" yields its shown entries, any other is walked for AppImages and for
 * folders that hold an entry's program. Walked applications are remembered as claimed, and package
 * entries that start one of them are skipped later, so folders to walk have to come before entry
 * folders or an application is reported twice. Each find goes straight to the caller's callback.
 */
#include "platform/linux/LinuxInstalledApps.h"

#include "platform/linux/DesktopEntryIndex.h"

#include "platform/linux/LinuxStandardFolders.h"
#include "shell/Logging.h"
#include "shell/runner/Runner.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <glib.h>
#include <sys/stat.h>

namespace {

const char kGroup[] = "Desktop Entry";
// The tail of a Flatpak installation's entry folder; cutting it off leaves the installation's
// root.
const QString kExports = QStringLiteral("/exports/share/applications");

struct DesktopEntry {
    QString id;    // "org.example.Foo.desktop"
    QString file;
    QString folder;
    QString name;
    QString icon;
    QString version;   // X-AppImage-Version
    QString flatpakId; // X-Flatpak
    // The program as the entry names it after a PATH search, and its real path.
    QString program;
    // Empty when the file does not exist, even if program holds an absolute path, so this field
    // tells whether the program is installed.
    QString realProgram;
    // Decides only whether the entry is listed by itself; a hidden entry is still indexed and can
    // describe an AppImage or a folder.
    bool shown = false;
};

// Takes ownership of a GLib string and frees it. Null, which GLib returns for a missing key,
// becomes an empty string.
QString takeString(gchar* value)
{
    const QString text = value ? QString::fromUtf8(value) : QString();
    g_free(value);
    return text;
}

QString findProgram(const QString& program)
{
    if (program.isEmpty())
        return {};
    // An absolute path is returned without checking that it exists; a bare name is searched in
    // PATH and gives an empty string when it is not found.
    if (QDir::isAbsolutePath(program))
        return QDir::cleanPath(program);
    return QStandardPaths::findExecutable(program);
}

// False means that the file could not be loaded. An entry that names no program still succeeds,
// with empty program fields.
bool readEntry(const QString& file, DesktopEntry& entry)
{
    GKeyFile* keys = g_key_file_new();
    GError* error = nullptr;
    if (!g_key_file_load_from_file(keys, QFile::encodeName(file).constData(), G_KEY_FILE_NONE, &error)) {
        qCDebug(lcPlatform).noquote() << "Unreadable desktop entry" << file << ":" << QString::fromUtf8(error->message);
        g_error_free(error);
        g_key_file_free(keys);
        return false;
    }
    // A missing or malformed key counts as false, since the error is not asked for.
    auto flag = [keys](const char* key) { return g_key_file_get_boolean(keys, kGroup, key, nullptr) != FALSE; };
    const QString type = takeString(g_key_file_get_string(keys, kGroup, "Type", nullptr));
    entry.name = takeString(g_key_file_get_locale_string(keys, kGroup, "Name", nullptr, nullptr));
    entry.icon = takeString(g_key_file_get_locale_string(keys, kGroup, "Icon", nullptr, nullptr));
    entry.version = takeString(g_key_file_get_string(keys, kGroup, "X-AppImage-Version", nullptr));
    entry.flatpakId = takeString(g_key_file_get_string(keys, kGroup, "X-Flatpak", nullptr));
    entry.shown = type == QLatin1String("Application") && !flag("NoDisplay") && !flag("Hidden") && !entry.name.isEmpty();
    // TryExec names a program by itself and is preferred; Exec is a command line from which the
    // program has to be extracted first.
    QString program = takeString(g_key_file_get_string(keys, kGroup, "TryExec", nullptr));
    if (program.isEmpty())
        program = DesktopEntryIndex::execProgram(takeString(g_key_file_get_string(keys, kGroup, "Exec", nullptr)));
    g_key_file_free(keys);
    entry.program = findProgram(program);
    // Links are resolved so that /usr/bin/foo pointing to /opt/foo/foo is recognised as the
    // program of /opt/foo. A missing file gives an empty path.
    if (!entry.program.isEmpty())
        entry.realProgram = QFileInfo(entry.program).canonicalFilePath();
    return true;
}

bool isEntryFolder(const QString& folder)
{
    // The comparison is case-sensitive: ~/Applications is walked, while a share/applications
    // folder is read for entries.
    return QFileInfo(folder).fileName() == QLatin1String("applications");
}

QStringList sortedNames(const QString& folder, QDir::Filters filters, const QStringList& patterns = {})
{
    QDir dir(folder);
    // System also lets in broken links and special files; the walk drops them with its isFile and
    // isDir tests.
    dir.setFilter(filters | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    dir.setNameFilters(patterns);
    dir.setSorting(QDir::Name);
    return dir.entryList();
}

// Every desktop entry of the entry folders; for one ID the earlier folder wins.
class EntryIndex {
public:
    explicit EntryIndex(const QStringList& folders)
    {
        QSet<QString> seen;
        for (const QString& folder : folders) {
            if (!isEntryFolder(folder))
                continue;
            for (const QString& name : sortedNames(folder, QDir::Files, {QStringLiteral("*.desktop")})) {
                if (seen.contains(name))
                    continue;
                // Marked before the entry is read, so an unreadable or hidden entry still masks
                // the same ID in later folders. A user's copy with NoDisplay thus hides the
                // system's entry.
                seen.insert(name);
                DesktopEntry entry;
                entry.id = name;
                entry.folder = folder;
                entry.file = folder + QLatin1Char('/') + name;
                if (!readEntry(entry.file, entry))
                    continue;
                entries_.append(entry);
                if (!entry.realProgram.isEmpty()) {
                    // When two entries start the same program, the later one replaces the earlier
                    // here, whereas byFolder_ keeps the first.
                    byProgram_.insert(entry.realProgram, entries_.size() - 1);
                    // An AppImage is an application of its own, not the
                    // program of the folder it lies in.
                    if (entry.realProgram.endsWith(QLatin1String(".AppImage")))
                        continue;
                    // Each folder above the program knows it, so a folder
                    // application is recognised by one look-up.
                    QString above = QFileInfo(entry.realProgram).path();
                    // The climb can stop at a known folder because its parents were entered along
                    // with it. For /opt/foo/bin/foo it enters /opt/foo/bin, /opt/foo and /opt; a
                    // later /opt/bar/bar adds only /opt/bar.
                    while (above.size() > 1 && !byFolder_.contains(above)) {
                        byFolder_.insert(above, entries_.size() - 1);
                        above = QFileInfo(above).path();
                    }
                }
            }
        }
    }

    const QList<DesktopEntry>& entries() const { return entries_; }
    // Both look-ups need a canonical path, as the keys are canonical, and give null when nothing
    // matches. The pointers stay valid as long as the index, whose list no longer changes after
    // construction.
    const DesktopEntry* forProgram(const QString& realPath) const { return at(byProgram_.value(realPath, -1)); }
    const DesktopEntry* holdingFolder(const QString& realFolder) const { return at(byFolder_.value(realFolder, -1)); }

private:
    const DesktopEntry* at(qsizetype index) const { return index < 0 ? nullptr : &entries_[index]; }

    QList<DesktopEntry> entries_;
    // Both hashes hold positions in entries_ rather than pointers, because the list may move its
    // elements while it grows.
    QHash<QString, qsizetype> byProgram_;
    QHash<QString, qsizetype> byFolder_;
};

QString withoutDesktopSuffix(const QString& id)
{
    return id.endsWith(QLatin1String(".desktop")) ? id.chopped(8) : id;
}

bool underFolder(const QString& path, const QString& folder)
{
    // The added slash keeps /opt/foobar from counting as under /opt/foo. The folder itself does
    // not count either.
    return path.startsWith(folder + QLatin1Char('/'));
}

// What the distribution installed: snaps, and entries (wherever they lie,
// a user's copy included) whose program is the package manager's, under
// /usr but not /usr/local.
bool isDistributionEntry(const DesktopEntry& entry)
{
    if (entry.folder.contains(QLatin1String("/snapd/")))
        return true;
    // This tests the path as the entry names it, before links are resolved: /usr/bin/foo counts
    // even when it points into /opt.
    return entry.program.startsWith(QLatin1String("/usr/")) && !entry.program.startsWith(QLatin1String("/usr/local/"));
}

// Copies what the entry knows and leaves kind and path to the caller. An entry without a version
// keeps the one already set.
void applyEntry(InstalledApp& app, const DesktopEntry& entry)
{
    app.name = entry.name;
    app.termName = entry.name;
    app.iconName = entry.icon;
    app.bundleID = withoutDesktopSuffix(entry.id);
    app.launchPath = entry.file;
    if (!entry.version.isEmpty())
        app.bundleVersion = entry.version;
}

// The first release named in the application's metadata.
QString flatpakVersion(const QString& installation, const QString& appId)
{
    // installation is the application's own folder, not the Flatpak root; current/active leads to
    // the deployed version.
    const QString share = installation + QStringLiteral("/current/active/files/share/");
    // A file that is missing or names no release passes the search on to the next candidate.
    for (const QString& candidate : {QStringLiteral("metainfo/%1.metainfo.xml"), QStringLiteral("metainfo/%1.appdata.xml"),
                                     QStringLiteral("appdata/%1.appdata.xml")}) {
        QFile file(share + candidate.arg(appId));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        static const QRegularExpression release(QStringLiteral("<release[^>]*\\sversion=\"([^\"]+)\""));
        // At most 1 MiB is read, so a release that first appears after that is not found.
        const QRegularExpressionMatch match = release.match(QString::fromUtf8(file.read(1 << 20)));
        if (match.hasMatch())
            return match.captured(1);
    }
    return {};
}

// One pass over all folders, with visited_ and claimed_ carried from one folder to the next. It
// holds the callback by reference, so the callback has to outlive it.
class Scan {
public:
    Scan(const QStringList& folders, const std::function<void(const InstalledApp&)>& found)
        : index_(folders), found_(found)
    {
    }

    void folder(const QString& folder)
    {
        if (isEntryFolder(folder))
            entries(folder);
        else
            walk(folder);
    }

private:
    // For walked applications only. The real path is stored because isClaimed compares it with the
    // real paths of programs.
    void report(const InstalledApp& app)
    {
        claimed_ << QFileInfo(app.path).canonicalFilePath();
        found_(app);
    }

    void walk(const QString& folder)
    {
        struct stat info;
        // stat follows links, so a linked folder is known by the device and inode of its target.
        if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            return;
        // A folder reached twice (through a link) is walked once; a cycle of
        // links would otherwise never end.
        const QPair<quint64, quint64> key(quint64(info.st_dev), quint64(info.st_ino));
        if (visited_.contains(key))
            return;
        visited_.insert(key);

        for (const QString& name : sortedNames(folder, QDir::AllEntries)) {
            const QString path = folder + QLatin1Char('/') + name;
            const QFileInfo item(path);
            if (item.isFile()) {
                // An AppImage without execute permission is passed over.
                if (name.endsWith(QLatin1String(".AppImage")) && item.isExecutable())
                    report(appImage(path, item.canonicalFilePath()));
            } else if (item.isDir()) {
                // A folder that holds an entry's program is reported as one application and not
                // entered. Only children are tested, never the folder the scan was given: once
                // /opt/foo/foo is indexed, /opt is in the index too and would otherwise be
                // reported as the application.
                const QString real = item.canonicalFilePath();
                if (const DesktopEntry* entry = index_.holdingFolder(real))
                    report(folderApp(path, *entry));
                else
                    walk(path);
            }
        }
    }

    // The name taken from the file is a fallback. An entry that starts this file replaces the name
    // and the launch path and supplies the icon and the ID.
    InstalledApp appImage(const QString& path, const QString& real) const
    {
        InstalledApp app;
        app.kind = InstalledApp::Kind::AppImage;
        app.path = path;
        app.name = LinuxInstalledApps::nameFromAppImage(QFileInfo(path).fileName());
        app.termName = app.name;
        app.launchPath = path;
        if (const DesktopEntry* entry = index_.forProgram(real))
            applyEntry(app, *entry);
        return app;
    }

    InstalledApp folderApp(const QString& path, const DesktopEntry& entry) const
    {
        InstalledApp app;
        app.kind = InstalledApp::Kind::Folder;
        app.path = path;
        applyEntry(app, entry);
        app.isSystemApp = isDistributionEntry(entry);
        return app;
    }

    void entries(const QString& folder)
    {
        // The folders are compared as text, so the caller's list has to spell them exactly as
        // LinuxStandardFolders does.
        const bool userFlatpaks = folder == LinuxStandardFolders::flatpakUserDir() + kExports;
        const bool flatpaks = userFlatpaks || folder == LinuxStandardFolders::flatpakSystemDir() + kExports;
        for (const DesktopEntry& entry : index_.entries()) {
            // An ID already supplied by an earlier folder is not indexed under this one, so it is
            // not reported again.
            if (entry.folder != folder || !entry.shown)
                continue;
            InstalledApp app;
            applyEntry(app, entry);
            if (flatpaks) {
                app.kind = InstalledApp::Kind::Flatpak;
                app.bundleID = entry.flatpakId.isEmpty() ? withoutDesktopSuffix(entry.id) : entry.flatpakId;
                // For an installation root R, R/exports/share/applications is cut back to R and
                // becomes R/app/ plus the ID.
                app.path = folder.chopped(kExports.size()) + QStringLiteral("/app/") + app.bundleID;
                app.userInstallation = userFlatpaks;
                // A release found in the metadata takes precedence over a version from the entry.
                const QString version = flatpakVersion(app.path, app.bundleID);
                if (!version.isEmpty())
                    app.bundleVersion = version;
                // A Flatpak is reported without the program and claim tests that follow.
                found_(app);
                continue;
            }
            // An entry whose program is missing is not installed; one that
            // starts an application found above only describes it.
            if (entry.realProgram.isEmpty() || isClaimed(entry.realProgram))
                continue;
            app.kind = InstalledApp::Kind::Package;
            app.path = entry.file;
            app.isSystemApp = isDistributionEntry(entry);
            found_(app);
        }
    }

    bool isClaimed(const QString& realProgram) const
    {
        for (const QString& path : claimed_) {
            // Equality covers AppImages and the prefix covers folders: a claimed /opt/foo takes in
            // /opt/foo/bin/foo.
            if (realProgram == path || underFolder(realProgram, path))
                return true;
        }
        return false;
    }

    EntryIndex index_;
    // Kept as a reference, not a copy.
    const std::function<void(const InstalledApp&)>& found_;
    QSet<QPair<quint64, quint64>> visited_;
    QStringList claimed_;
};

} // namespace

QString LinuxInstalledApps::nameFromAppImage(const QString& fileName)
{
    QString name = fileName;
    if (name.endsWith(QLatin1String(".AppImage")))
        name.chop(9);
    // The name ends where a version or an architecture begins.
    static const QRegularExpression tail(QStringLiteral("[-_ ]+(v?\\d.*|x86_64.*|aarch64.*|amd64.*|arm64.*|i[36]86.*)$"));
    // The cut begins at the first separator followed by a digit, a "v" and a digit, or an
    // architecture: My-App-v2.0-beta gives My-App, and Foo-3D-Viewer gives just Foo. If nothing is
    // left, as for "-1.2.AppImage", the whole file name is returned.
    const QString trimmed = name.remove(tail);
    return trimmed.isEmpty() ? fileName : trimmed;
}

void LinuxInstalledApps::applicationsInPaths(const QStringList& folders, const std::function<void(const InstalledApp&)>& found) const
{
    // Building the scan reads all entry folders, so an AppImage walked early can still be
    // described by an entry from a later folder.
    Scan scan(folders, found);
    for (const QString& folder : folders)
        scan.folder(folder);
}

bool LinuxInstalledApps::isRemovedByPackageTool(const InstalledApp& app) const
{
    return app.kind == InstalledApp::Kind::Flatpak;
}

Result LinuxInstalledApps::removeWithPackageTool(const InstalledApp& app) const
{
    // Without an ID the command would name no application, so this is refused before flatpak is
    // looked for.
    if (app.kind != InstalledApp::Kind::Flatpak || app.bundleID.isEmpty())
        return Result::failure(QStringLiteral("%1 is not a Flatpak application").arg(app.path));
    const QString flatpak = QStandardPaths::findExecutable(QStringLiteral("flatpak"));
    if (flatpak.isEmpty())
        return Result::failure(QStringLiteral("flatpak is not installed"));
    RunOptions options;
    options.timeoutMs = 10 * 60'000;
    // Puts what flatpak writes to standard error into the output used for the failure message.
    options.joinStandardError = true;
    // The option for user or system has to match the installation the scan found, since the same
    // ID can exist in both. With --noninteractive flatpak does not stop to ask questions.
    const CommandResult run = RunCommand(flatpak, {QStringLiteral("uninstall"), QStringLiteral("--noninteractive"),
                                                   app.userInstallation ? QStringLiteral("--user") : QStringLiteral("--system"), app.bundleID},
                                         options);
    // The exit code is passed on only when the process ran to its end; one that did not start or
    // timed out has none worth reporting.
    if (!run.succeeded())
        return Result::failure(QStringLiteral("flatpak uninstall %1: %2").arg(app.bundleID, QString::fromUtf8(run.output).trimmed()),
                               run.started && !run.timedOut ? std::optional<int>(run.exitCode) : std::nullopt);
    return {};
}

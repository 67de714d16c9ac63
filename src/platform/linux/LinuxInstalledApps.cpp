#include "platform/linux/LinuxInstalledApps.h"

#include "platform/linux/DesktopEntryIndex.h"

#include "platform/linux/LinuxStandardFolders.h"
#include "base/Logging.h"
#include "base/runner/Runner.h"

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

using DesktopEntry = LinuxInstalledApps::Entry;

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

bool readEntryFile(const QString& file, DesktopEntry& entry)
{
    QFile contents(file);
    if (!contents.open(QIODevice::ReadOnly)) {
        qCDebug(lcPlatform).noquote() << "Unreadable desktop entry" << file << ":" << contents.errorString();
        return false;
    }
    entry.file = file;
    return LinuxInstalledApps::readEntry(contents.readAll(), entry);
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

bool isAppImage(const QString& path)
{
    return path.endsWith(QLatin1String(".AppImage"));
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
                seen.insert(name);
                DesktopEntry entry;
                entry.id = name;
                entry.folder = folder;
                entry.file = folder + QLatin1Char('/') + name;
                if (!readEntryFile(entry.file, entry))
                    continue;
                entries_.append(entry);
                if (!entry.realProgram.isEmpty())
                    addProgram(entry.realProgram, entries_.size() - 1);
            }
        }
    }

    const QList<DesktopEntry>& entries() const { return entries_; }
    const DesktopEntry* forProgram(const QString& realPath) const { return at(byProgram_.value(realPath, -1)); }

    // The entry of the one program below the folder, when that program is
    // not an AppImage (an application of its own, not its folder's); null
    // when the folder holds no program or several.
    const DesktopEntry* soleProgramIn(const QString& realFolder) const
    {
        const auto found = programsIn_.constFind(realFolder);
        if (found == programsIn_.constEnd() || found->several || isAppImage(found->program))
            return nullptr;
        return forProgram(found->program);
    }

private:
    struct Programs {
        QString program;
        bool several = false;
    };

    void addProgram(const QString& realProgram, qsizetype index)
    {
        // A shown entry describes the program better than a hidden one.
        const auto known = byProgram_.constFind(realProgram);
        if (known == byProgram_.constEnd() || (!entries_[*known].shown && entries_[index].shown))
            byProgram_.insert(realProgram, index);
        // Every folder above the program learns of it. A folder that already
        // knows it, or knows several, has told its own folders before.
        for (QString above = QFileInfo(realProgram).path(); above.size() > 1; above = QFileInfo(above).path()) {
            auto folder = programsIn_.find(above);
            if (folder == programsIn_.end()) {
                programsIn_.insert(above, {realProgram, false});
                continue;
            }
            if (folder->several || folder->program == realProgram)
                break;
            folder->several = true;
        }
    }

    const DesktopEntry* at(qsizetype index) const { return index < 0 ? nullptr : &entries_[index]; }

    QList<DesktopEntry> entries_;
    QHash<QString, qsizetype> byProgram_;
    QHash<QString, Programs> programsIn_;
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

// True when an executable AppImage lies anywhere below the folder (links
// are not followed): another application that removing the folder would take.
bool holdsAppImage(const QString& folder)
{
    QStringList pending{folder};
    while (!pending.isEmpty()) {
        QDir dir(pending.takeLast());
        dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& item : dir.entryInfoList()) {
            if (item.isSymLink())
                continue;
            if (item.isDir())
                pending << item.filePath();
            else if (isAppImage(item.fileName()) && item.isFile() && item.isExecutable())
                return true;
        }
    }
    return false;
}

class Scan {
public:
    Scan(const QStringList& folders, const std::function<void(const InstalledApp&)>& found)
        : folders_(folders), index_(folders), found_(found)
    {
    }

    // Folder by folder in the given order; but every folder is walked before
    // any entry folder is read, so that an entry listed before the folder
    // holding its program is known to describe that application.
    void run()
    {
        QList<QList<InstalledApp>> walked(folders_.size());
        for (qsizetype i = 0; i < folders_.size(); ++i) {
            if (!isEntryFolder(folders_[i]))
                walk(folders_[i], QFileInfo(folders_[i]).canonicalFilePath(), walked[i]);
        }
        for (qsizetype i = 0; i < folders_.size(); ++i) {
            if (isEntryFolder(folders_[i]))
                entries(folders_[i]);
            for (const InstalledApp& app : std::as_const(walked[i]))
                found_(app);
        }
    }

private:
    void claim(const InstalledApp& app, QList<InstalledApp>& found)
    {
        claimed_ << QFileInfo(app.path).canonicalFilePath();
        found << app;
    }

    // Paths are reported as they lie below the searched folder; real is the
    // same folder with the searched folder's own link resolved, which is how
    // the desktop entries know their programs.
    void walk(const QString& folder, const QString& real, QList<InstalledApp>& found)
    {
        struct stat info;
        if (real.isEmpty() || ::stat(QFile::encodeName(real).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            return;
        // Links are never walked, but a bind mount or two searched folders
        // can still lead to one folder twice.
        const QPair<quint64, quint64> key(quint64(info.st_dev), quint64(info.st_ino));
        if (visited_.contains(key))
            return;
        visited_.insert(key);

        for (const QString& name : sortedNames(folder, QDir::AllEntries)) {
            const QString path = folder + QLatin1Char('/') + name;
            const QString realPath = real + QLatin1Char('/') + name;
            const QFileInfo item(path);
            if (item.isSymLink())
                continue;
            if (item.isFile()) {
                if (isAppImage(name) && item.isExecutable())
                    claim(appImage(path, realPath), found);
            } else if (item.isDir()) {
                // The highest folder holding one application's program and
                // nothing else that is an application is that application.
                const DesktopEntry* entry = index_.soleProgramIn(realPath);
                if (entry && !holdsAppImage(realPath))
                    claim(folderApp(path, *entry), found);
                else
                    walk(path, realPath, found);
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
        const bool userFlatpaks = folder == LinuxStandardFolders::flatpakUserDir() + kExports;
        const bool flatpaks = userFlatpaks || folder == LinuxStandardFolders::flatpakSystemDir() + kExports;
        for (const DesktopEntry& entry : index_.entries()) {
            if (entry.folder != folder || !entry.shown)
                continue;
            InstalledApp app;
            applyEntry(app, entry);
            if (flatpaks) {
                app.kind = InstalledApp::Kind::Flatpak;
                app.bundleID = entry.flatpakId.isEmpty() ? withoutDesktopSuffix(entry.id) : entry.flatpakId;
                // The identifier becomes an argument of flatpak and a folder
                // name: anything else is not a Flatpak we would remove.
                if (!LinuxInstalledApps::isFlatpakAppId(app.bundleID)) {
                    qCWarning(lcPlatform).noquote() << "Flatpak entry" << entry.file << "names no valid application:" << app.bundleID;
                    continue;
                }
                app.path = folder.chopped(kExports.size()) + QStringLiteral("/app/") + app.bundleID;
                app.userInstallation = userFlatpaks;
                const QString version = flatpakVersion(app.path, app.bundleID);
                if (!version.isEmpty())
                    app.bundleVersion = version;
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

    const QStringList& folders_;
    EntryIndex index_;
    // Kept as a reference, not a copy.
    const std::function<void(const InstalledApp&)>& found_;
    QSet<QPair<quint64, quint64>> visited_;
    QStringList claimed_;
};

// The real path of the program an Exec line starts; empty when it is not
// installed.
QString realExecProgram(const QStringList& exec)
{
    const QString program = findProgram(exec.value(0));
    return program.isEmpty() ? QString() : QFileInfo(program).canonicalFilePath();
}

// The application "flatpak run [OPTION...] APP[/ARCH[/BRANCH]]" starts;
// empty for any other line.
QString flatpakRunTarget(const QStringList& exec)
{
    if (QFileInfo(exec.value(0)).fileName() != QLatin1String("flatpak") || exec.value(1) != QLatin1String("run"))
        return {};
    for (qsizetype i = 2; i < exec.size(); ++i) {
        if (exec[i].startsWith(QLatin1Char('-')))
            continue;
        // An option's value given as a word of its own is no application.
        const QString id = exec[i].section(QLatin1Char('/'), 0, 0);
        if (LinuxInstalledApps::isFlatpakAppId(id))
            return id;
    }
    return {};
}

// Whether an entry's Exec line starts the application.
class StartsApplication {
public:
    explicit StartsApplication(const InstalledApp& app) : kind_(app.kind)
    {
        switch (app.kind) {
        case InstalledApp::Kind::Flatpak:
            target_ = app.bundleID;
            break;
        case InstalledApp::Kind::Package: {
            // The application is its own entry; its program is what it starts.
            DesktopEntry own;
            if (readEntryFile(app.path, own))
                target_ = realExecProgram(own.exec);
            break;
        }
        default:
            target_ = QFileInfo(app.path).canonicalFilePath();
        }
    }

    bool operator()(const QStringList& exec) const
    {
        if (target_.isEmpty())
            return false;
        if (kind_ == InstalledApp::Kind::Flatpak)
            return flatpakRunTarget(exec) == target_;
        const QString program = realExecProgram(exec);
        if (program.isEmpty())
            return false;
        return program == target_ || (kind_ == InstalledApp::Kind::Folder && underFolder(program, target_));
    }

private:
    InstalledApp::Kind kind_;
    QString target_;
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
    Scan(folders, found).run();
}

bool LinuxInstalledApps::isFlatpakAppId(const QString& id)
{
    // Flatpak's own rule: D-Bus name elements, at least three, a dash only
    // in the last one.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*\\.){2,}[A-Za-z_][A-Za-z0-9_-]*")));
    return id.size() <= 255 && pattern.match(id).hasMatch();
}

QStringList LinuxInstalledApps::startupEntriesOf(const InstalledApp& app) const
{
    const StartsApplication startsApp(app);
    const QString folder = LinuxStandardFolders::autostartDir();
    QStringList found;
    for (const QString& name : sortedNames(folder, QDir::Files, {QStringLiteral("*.desktop")})) {
        DesktopEntry entry;
        const QString file = folder + QLatin1Char('/') + name;
        if (readEntryFile(file, entry) && startsApp(entry.exec))
            found << file;
    }
    return found;
}

bool LinuxInstalledApps::readEntry(const QByteArray& contents, Entry& entry)
{
    GKeyFile* keys = g_key_file_new();
    GError* error = nullptr;
    if (!g_key_file_load_from_data(keys, contents.constData(), gsize(contents.size()), G_KEY_FILE_NONE, &error)) {
        qCDebug(lcPlatform).noquote() << "Unreadable desktop entry" << entry.file << ":" << QString::fromUtf8(error->message);
        g_error_free(error);
        g_key_file_free(keys);
        return false;
    }
    auto flag = [keys](const char* key) { return g_key_file_get_boolean(keys, kGroup, key, nullptr) != FALSE; };
    const QString type = takeString(g_key_file_get_string(keys, kGroup, "Type", nullptr));
    entry.name = takeString(g_key_file_get_locale_string(keys, kGroup, "Name", nullptr, nullptr));
    entry.icon = takeString(g_key_file_get_locale_string(keys, kGroup, "Icon", nullptr, nullptr));
    entry.version = takeString(g_key_file_get_string(keys, kGroup, "X-AppImage-Version", nullptr));
    entry.flatpakId = takeString(g_key_file_get_string(keys, kGroup, "X-Flatpak", nullptr));
    entry.shown = type == QLatin1String("Application") && !flag("NoDisplay") && !flag("Hidden") && !entry.name.isEmpty();
    entry.exec = DesktopEntryIndex::execArguments(takeString(g_key_file_get_string(keys, kGroup, "Exec", nullptr)));
    QString program = takeString(g_key_file_get_string(keys, kGroup, "TryExec", nullptr));
    if (program.isEmpty())
        program = entry.exec.value(0);
    g_key_file_free(keys);
    entry.program = findProgram(program);
    if (!entry.program.isEmpty())
        entry.realProgram = QFileInfo(entry.program).canonicalFilePath();
    return true;
}

bool LinuxInstalledApps::isRemovedByPackageTool(const InstalledApp& app) const
{
    return app.kind == InstalledApp::Kind::Flatpak;
}

Result LinuxInstalledApps::removeWithPackageTool(const InstalledApp& app) const
{
    if (app.kind != InstalledApp::Kind::Flatpak || !isFlatpakAppId(app.bundleID))
        return Result::failure(QStringLiteral("%1 is not a Flatpak application").arg(app.path));
    const QString flatpak = QStandardPaths::findExecutable(QStringLiteral("flatpak"));
    if (flatpak.isEmpty())
        return Result::failure(QStringLiteral("flatpak is not installed"));
    RunOptions options;
    options.timeoutMs = 10 * 60'000;
    options.joinStandardError = true;
    const CommandResult run = RunCommand(flatpak, {QStringLiteral("uninstall"), QStringLiteral("--noninteractive"),
                                                   app.userInstallation ? QStringLiteral("--user") : QStringLiteral("--system"), QStringLiteral("--"),
                                                   app.bundleID},
                                         options);
    if (!run.succeeded())
        return Result::failure(QStringLiteral("flatpak uninstall %1: %2").arg(app.bundleID, QString::fromUtf8(run.output).trimmed()),
                               run.started && !run.timedOut ? std::optional<int>(run.exitCode) : std::nullopt);
    return {};
}

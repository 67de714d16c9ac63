/*
 * Finds installed applications by desktop-file ID, by entry file or by program path, from hashes
 * filled out of the .desktop files in the data folders. refreshIfChanged compares the folder list
 * and each walked folder's stamp with those of the last build; on a difference, rebuild walks the
 * folders again and passes each file's contents to readEntry. The lookups read the hashes as they
 * stand, so new entries appear after a refresh. They return pointers into the hashes, which the
 * next rebuild invalidates and generation_ reveals. Strings and lists that GLib allocates are
 * copied into Qt types and then freed here.
 */
#include "platform/linux/DesktopEntryIndex.h"

#include "base/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <glib.h>
#include <sys/stat.h>

namespace {

const char kGroup[] = "Desktop Entry";

// Nanoseconds rather than seconds, so that changes within one second can be told apart where the
// file system records them: 5 s and 20 ns give 5000000020. A missing path, or one that is not a
// folder, gives -1.
qint64 modificationStamp(const QString& folder)
{
    struct stat info;
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return -1;
    return qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// Takes ownership of value. Null, GLib's answer for an absent key, becomes a null string, and
// g_free accepts null too.
QString takeString(gchar* value)
{
    const QString text = value ? QString::fromUtf8(value) : QString();
    g_free(value);
    return text;
}

// A missing or malformed key reads as false, since GLib returns FALSE on error and the error is
// not asked for.
bool flag(GKeyFile* file, const char* key)
{
    return g_key_file_get_boolean(file, kGroup, key, nullptr);
}

// The real path of a program named on an Exec or TryExec line; empty when it
// is not installed.
QString resolveProgram(const QString& program)
{
    if (program.isEmpty())
        return {};
    QString path = program;
    if (!QDir::isAbsolutePath(program)) {
        gchar* found = g_find_program_in_path(QFile::encodeName(program).constData());
        if (!found)
            return {};
        path = QFile::decodeName(found);
        g_free(found);
    }
    const QFileInfo info(path);
    // Folders can carry the execute bit as well, hence the test for a regular file.
    if (!info.isFile() || !info.isExecutable())
        return {};
    // Links are resolved because the index is keyed by real paths: if /usr/bin/foo links to
    // /opt/foo/foo, the key is /opt/foo/foo.
    return info.canonicalFilePath();
}

// Processes of these programs are not the application the entry names.
bool isInterpreterOrLauncher(const QString& program)
{
    // Anchored at both ends, so the whole file name must match: "python3.11" does, "python-editor"
    // does not.
    static const QRegularExpression pattern(QStringLiteral(
        "^(env|sh|bash|dash|zsh|ksh|fish|python[0-9.]*|perl[0-9.]*|ruby[0-9.]*|node|nodejs|java|mono|wine|wine64|flatpak|snap|gjs|gtk-launch|xdg-open)$"));
    return pattern.match(QFileInfo(program).fileName()).hasMatch();
}

} // namespace

QStringList DesktopEntryIndex::execArguments(const QString& exec)
{
    // Field codes go first: "%%" is a literal "%", any other code is
    // replaced by what the launcher passes, which is nothing here.
    QString line;
    // "app %U --zoom=100%%" becomes "app  --zoom=100%". A single "%" at the very end is dropped.
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec[i] != QLatin1Char('%')) {
            line += exec[i];
        } else if (i + 1 < exec.size()) {
            if (exec[++i] == QLatin1Char('%'))
                line += QLatin1Char('%');
        }
    }
    gchar** argv = nullptr;
    gint argc = 0;
    // Fails on unbalanced quotes and on a line without words. GLib sets argv only on success, so
    // this return has nothing to free.
    if (!g_shell_parse_argv(line.toUtf8().constData(), &argc, &argv, nullptr))
        return {};
    QStringList words;
    for (gint i = 0; i < argc; ++i)
        words << QString::fromUtf8(argv[i]);
    g_strfreev(argv);
    // "env LANG=C app --new" leaves "app --new", so that the program found is the application and
    // not env.
    if (!words.isEmpty() && QFileInfo(words.first()).fileName() == QLatin1String("env")) {
        words.removeFirst();
        while (!words.isEmpty() && (words.first().contains(QLatin1Char('=')) || words.first().startsWith(QLatin1Char('-'))))
            words.removeFirst();
    }
    return words;
}

QString DesktopEntryIndex::execProgram(const QString& exec)
{
    return execArguments(exec).value(0);
}

QStringList DesktopEntryIndex::applicationFolders()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    // The user's folder comes first because rebuild keeps the first file it meets for an ID.
    QStringList folders{dataHome + QStringLiteral("/applications")};
    for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << dir + QStringLiteral("/applications");
    // Keeps the first occurrence of each folder, so the precedence stays as it was.
    folders.removeDuplicates();
    return folders;
}

bool DesktopEntryIndex::changed(const QStringList& folders) const
{
    // The lists are compared in order, because a new order can change which file wins an ID.
    if (!built_ || folders != folders_)
        return true;
    // Adding, removing or renaming an entry updates the time of the folder holding it. A missing
    // folder has -1 stored and compares equal until it appears.
    for (auto it = stamps_.constBegin(); it != stamps_.constEnd(); ++it) {
        if (modificationStamp(it.key()) != it.value())
            return true;
    }
    return false;
}

void DesktopEntryIndex::refreshIfChanged()
{
    const QStringList folders = applicationFolders();
    if (changed(folders))
        rebuild(folders);
}

void DesktopEntryIndex::rebuild(const QStringList& folders)
{
    folders_ = folders;
    stamps_.clear();
    byExecutable_.clear();
    byId_.clear();
    idOfFile_.clear();
    built_ = true;
    // Raised on each build, even if the same entries come back, because clearing the hashes has
    // already ended the life of the old ones.
    ++generation_;
    QSet<QString> seenIds;

    for (const QString& root : folders) {
        // Walk the folder and its subfolders; "kde4/foo.desktop" has the ID
        // "kde4-foo.desktop".
        QStringList pending{root};
        while (!pending.isEmpty()) {
            // Taken from the front while subfolders are added at the back, so a root's own files
            // are indexed before those in its subfolders.
            const QString folder = pending.takeFirst();
            const qint64 stamp = modificationStamp(folder);
            // The stamp is read before the listing: a change made during the walk then differs
            // from it and causes another rebuild. Missing folders are recorded too, so that their
            // creation is noticed.
            stamps_.insert(folder, stamp);
            if (stamp < 0)
                continue;
            const QDir dir(folder);
            for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
                // A link back up would loop; real subfolders only.
                if (!sub.isSymLink())
                    pending << sub.filePath();
            }
            for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
                QString id = info.filePath().mid(root.size() + 1);
                id.replace(QLatin1Char('/'), QLatin1Char('-'));
                if (seenIds.contains(id))
                    continue;
                // Marked before the file is read, so a hidden or unreadable entry in an earlier
                // folder still masks a later one with the same ID.
                seenIds.insert(id);

                QFile file(info.filePath());
                if (!file.open(QIODevice::ReadOnly)) {
                    qCDebug(lcPlatform).noquote() << "Unreadable desktop entry" << info.filePath() << ":" << file.errorString();
                    continue;
                }
                const std::optional<Reading> reading = readEntry(file.readAll(), id, info.filePath());
                if (!reading)
                    continue;
                byId_.insert(id, reading->entry);
                idOfFile_.insert(info.absoluteFilePath(), id);
                for (const QString& program : reading->programs) {
                    // Several entries may run one program; the first in folder order keeps it. The
                    // others remain reachable by ID and by file.
                    if (!byExecutable_.contains(program))
                        byExecutable_.insert(program, reading->entry);
                }
            }
        }
    }
}

std::optional<DesktopEntryIndex::Reading> DesktopEntryIndex::readEntry(const QByteArray& contents, const QString& id, const QString& path)
{
    GKeyFile* keys = g_key_file_new();
    GError* error = nullptr;
    if (!g_key_file_load_from_data(keys, contents.constData(), gsize(contents.size()), G_KEY_FILE_NONE, &error)) {
        qCDebug(lcPlatform).noquote() << "Unreadable desktop entry" << path << ":" << QString::fromUtf8(error->message);
        g_error_free(error);
        g_key_file_free(keys);
        return std::nullopt;
    }
    const QString type = takeString(g_key_file_get_string(keys, kGroup, "Type", nullptr));
    const bool shown = type == QLatin1String("Application") && !flag(keys, "Hidden") && !flag(keys, "NoDisplay") && !flag(keys, "Terminal");
    Reading reading;
    reading.entry.id = id;
    reading.entry.path = path;
    reading.entry.name = takeString(g_key_file_get_locale_string(keys, kGroup, "Name", nullptr, nullptr));
    reading.entry.icon = takeString(g_key_file_get_locale_string(keys, kGroup, "Icon", nullptr, nullptr));
    const QString exec = takeString(g_key_file_get_string(keys, kGroup, "Exec", nullptr));
    const QString tryExec = takeString(g_key_file_get_string(keys, kGroup, "TryExec", nullptr));
    // Every value has been copied out by now, so the returns below have nothing left to release.
    g_key_file_free(keys);
    if (!shown || reading.entry.name.isEmpty())
        return std::nullopt;

    QStringList programs;
    if (!tryExec.isEmpty()) {
        // An entry whose TryExec program is missing is not installed.
        const QString resolved = resolveProgram(tryExec);
        if (resolved.isEmpty())
            return std::nullopt;
        programs << resolved;
    }
    const QString program = execProgram(exec);
    // The entry is kept without programs, even if TryExec resolved, so the ID and file lookups
    // find it and entryForExecutable does not.
    if (program.isEmpty() || isInterpreterOrLauncher(program))
        return reading;
    const QString resolved = resolveProgram(program);
    // Unlike with TryExec, a program that cannot be resolved here does not reject the entry.
    if (!resolved.isEmpty())
        programs << resolved;
    for (const QString& found : std::as_const(programs)) {
        // Checked again on the real path, since an ordinary name may be a link to an interpreter,
        // such as foo linked to python3.
        if (!isInterpreterOrLauncher(found))
            reading.programs << found;
    }
    return reading;
}

const DesktopEntryIndex::Entry* DesktopEntryIndex::entryForExecutable(const QString& program) const
{
    const auto it = byExecutable_.constFind(program);
    return it == byExecutable_.constEnd() ? nullptr : &it.value();
}

const DesktopEntryIndex::Entry* DesktopEntryIndex::entryForId(const QString& id) const
{
    const auto it = byId_.constFind(id);
    return it == byId_.constEnd() ? nullptr : &it.value();
}

const DesktopEntryIndex::Entry* DesktopEntryIndex::entryForFile(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    // Made absolute in the same way as the keys in rebuild. Links are not resolved, so a different
    // path to the same file is not found.
    const auto it = idOfFile_.constFind(QFileInfo(path).absoluteFilePath());
    return it == idOfFile_.constEnd() ? nullptr : entryForId(it.value());
}

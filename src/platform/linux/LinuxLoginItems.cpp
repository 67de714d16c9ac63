#include "platform/linux/LinuxLoginItems.h"

#include "platform/linux/DesktopEntryIndex.h"

#include "base/Logging.h"
#include "base/runner/Runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <glib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kGroup[] = "Desktop Entry";

using KeyFile = std::unique_ptr<GKeyFile, decltype(&g_key_file_free)>;

// Null when loading failed; shown names the entry in the log line.
KeyFile loaded(KeyFile keys, GError* error, const QString& shown)
{
    if (error) {
        qCDebug(lcPlatform).noquote() << "Unreadable desktop entry" << shown << ":" << QString::fromUtf8(error->message);
        g_error_free(error);
        return KeyFile(nullptr, &g_key_file_free);
    }
    return keys;
}

// path: the file system's own bytes.
KeyFile loadEntry(const QByteArray& path)
{
    KeyFile keys(g_key_file_new(), &g_key_file_free);
    GError* error = nullptr;
    g_key_file_load_from_file(keys.get(), path.constData(), G_KEY_FILE_KEEP_TRANSLATIONS, &error);
    return loaded(std::move(keys), error, QFile::decodeName(path));
}

KeyFile parseEntry(const QByteArray& contents, const QString& shown)
{
    KeyFile keys(g_key_file_new(), &g_key_file_free);
    GError* error = nullptr;
    g_key_file_load_from_data(keys.get(), contents.constData(), gsize(contents.size()), G_KEY_FILE_KEEP_TRANSLATIONS, &error);
    return loaded(std::move(keys), error, shown);
}

// Takes ownership of a string GLib allocated and frees it. A null value, which is what GLib
// returns for a missing key, becomes a null QString, so callers only need isEmpty().
QString takeString(gchar* value)
{
    const QString text = value ? QString::fromUtf8(value) : QString();
    g_free(value);
    return text;
}

QString stringValue(GKeyFile* keys, const char* key)
{
    return takeString(g_key_file_get_string(keys, kGroup, key, nullptr));
}

// Picks the translation for the current locale, such as Name[de], and falls back to the plain key
// when there is none.
QString localeValue(GKeyFile* keys, const char* key)
{
    return takeString(g_key_file_get_locale_string(keys, kGroup, key, nullptr, nullptr));
}

// A boolean key that is present and set to the given value.
bool isSet(GKeyFile* keys, const char* key, bool value)
{
    // A missing key and a value that is not a boolean both come back as an error. Without this
    // check a missing X-GNOME-Autostart-enabled would read as false and switch off entries that
    // never mention it.
    GError* error = nullptr;
    const bool set = g_key_file_get_boolean(keys, kGroup, key, &error);
    if (error) {
        g_error_free(error);
        return false;
    }
    return set == value;
}

QStringList listValue(GKeyFile* keys, const char* key)
{
    QStringList values;
    gsize length = 0;
    // For a missing key GLib returns null with a length of 0, so the loop is skipped, g_strfreev
    // accepts the null and the list is empty.
    gchar** list = g_key_file_get_string_list(keys, kGroup, key, &length, nullptr);
    for (gsize i = 0; i < length; ++i)
        values << QString::fromUtf8(list[i]);
    g_strfreev(list);
    return values;
}

// The keys that keep the session of the current desktop from starting the
// entry; none when it starts.
QList<const char*> keysAgainstThisDesktop(GKeyFile* keys)
{
    QList<const char*> against;
    if (isSet(keys, "Hidden", true))
        against << "Hidden";
    if (isSet(keys, "X-GNOME-Autostart-enabled", false))
        against << "X-GNOME-Autostart-enabled";
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const auto anyOf = [&desktops](const QStringList& names) {
        for (const QString& name : names) {
            if (desktops.contains(name))
                return true;
        }
        return false;
    };
    if (g_key_file_has_key(keys, kGroup, "OnlyShowIn", nullptr) && !anyOf(listValue(keys, "OnlyShowIn")))
        against << "OnlyShowIn";
    if (anyOf(listValue(keys, "NotShowIn")))
        against << "NotShowIn";
    return against;
}

bool startsInThisDesktop(GKeyFile* keys)
{
    return keysAgainstThisDesktop(keys).isEmpty();
}

// One argument of an Exec line: always quoted, the characters the
// specification reserves inside quotes escaped, "%" doubled. (The value's
// own escapes, for a tab or a backslash, come on top when it is written.)
QString quoteExecArgument(const QString& argument)
{
    // The path /tmp/50% $x becomes "/tmp/50%% \$x" with its quotes. execArguments turns this back
    // into the same single word: first "%%" into "%", then the shell rules take away the quotes
    // and the backslash.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
    }
    return quoted + QLatin1Char('"');
}

// What an opener's Exec names for a path. A desktop entry is UTF-8 text, so
// a path that is not UTF-8 goes as a file URL, its bytes percent-encoded.
QString openedTarget(const QByteArray& path)
{
    const QString text = decodeUtf8(path);
    if (!text.isNull())
        return text;
    return QStringLiteral("file://") + QString::fromLatin1(path.toPercentEncoding("/"));
}

// A path of an opener's Exec line as the file system's bytes: a file URL's
// percent-encoding undone byte for byte.
QByteArray openedPath(const QString& target)
{
    if (target.startsWith(QLatin1String("file://")))
        return QByteArray::fromPercentEncoding(QUrl(target).path(QUrl::FullyEncoded).toLatin1());
    return target.toUtf8();
}

bool exists(const QByteArray& path)
{
    struct stat status;
    return !path.isEmpty() && ::stat(path.constData(), &status) == 0;
}

bool isDirectory(const QByteArray& path)
{
    struct stat status;
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The path from the root, byte for byte; "." and doubled slashes dropped,
// ".." kept, as a link before it would make dropping it name another place.
QByteArray absolutePath(const QByteArray& path)
{
    QByteArray full = path;
    if (!full.startsWith('/')) {
        char* here = ::getcwd(nullptr, 0);
        full = QByteArray(here ? here : "") + '/' + full;
        std::free(here);
    }
    QList<QByteArray> parts;
    for (const QByteArray& part : full.split('/')) {
        if (!part.isEmpty() && part != ".")
            parts << part;
    }
    return '/' + parts.join('/');
}

// The path of an installed program, empty when it cannot be found.
QString findProgram(const QString& program)
{
    if (program.isEmpty())
        return {};
    // An absolute path is checked on the spot and returned unchanged, without following links. A
    // folder fails isFile() even though its executable bit is set.
    if (QDir::isAbsolutePath(program)) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? program : QString();
    }
    // A relative path with a slash, such as bin/app, has no fixed folder to start from, so it
    // counts as not found. Only bare names are searched for in PATH.
    if (program.contains(QLatin1Char('/')))
        return {};
    return QStandardPaths::findExecutable(program);
}

// Openers whose argument is the item the entry really starts.
bool isOpener(const QStringList& words)
{
    static const QSet<QString> openers{QStringLiteral("xdg-open"), QStringLiteral("kde-open"), QStringLiteral("kde-open5"),
                                       QStringLiteral("exo-open"), QStringLiteral("gvfs-open")};
    // value() gives an empty string past the end, so an empty word list is simply not an opener.
    // Only the file name counts: /usr/bin/xdg-open matches too.
    const QString program = QFileInfo(words.value(0)).fileName();
    if (program == QLatin1String("gio"))
        return words.value(1) == QLatin1String("open");
    return openers.contains(program);
}

// Fills the item's path and resolvability; returns the command it runs.
QStringList resolve(GKeyFile* keys, LoginItem& item)
{
    const QStringList words = DesktopEntryIndex::execArguments(stringValue(keys, "Exec"));
    if (isOpener(words)) {
        const QString target = words.value(QFileInfo(words.value(0)).fileName() == QLatin1String("gio") ? 2 : 1);
        const QUrl url(target);
        if (url.isLocalFile()) {
            const QByteArray path = openedPath(target);
            item.path = QFile::decodeName(path);
            item.resolvable = exists(path);
        } else {
            item.path = target;
            item.resolvable = !target.isEmpty() && QFileInfo::exists(target);
        }
    } else {
        const QString program = words.value(0);
        const QString found = findProgram(program);
        item.path = found.isEmpty() ? program : found;
        item.resolvable = !found.isEmpty();
    }
    const QString tryExec = stringValue(keys, "TryExec");
    if (!tryExec.isEmpty() && findProgram(tryExec).isEmpty())
        item.resolvable = false;
    return words;
}

bool isApplicationEntry(const QByteArray& path, GKeyFile* keys)
{
    struct stat status;
    if (!path.endsWith(".desktop") || ::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return keys && stringValue(keys, "Type") == QLatin1String("Application");
}

// The order matters: loginItems lets the first folder win and treats every index above 0 as a
// system folder.
QStringList allFolders()
{
    return QStringList{LinuxLoginItems::userFolder()} + LinuxLoginItems::systemFolders();
}

// A file name of the user's folder that no autostart folder uses yet, so a
// new entry neither replaces nor masks another.
bool nameIsFree(const QString& fileName)
{
    for (const QString& folder : allFolders()) {
        if (QFileInfo::exists(folder + QLatin1Char('/') + fileName))
            return false;
    }
    return true;
}

// For the stem "app" it tries app.desktop, app-2.desktop, app-3.desktop and so on. The name is
// only free at the moment of the check, so writeNewEntry must still cope with it being taken.
QString freeName(const QString& stem)
{
    QString name = stem + QStringLiteral(".desktop");
    // The second arg() would also replace a "%2" inside the stem. Callers pass stems made by
    // safeStem, which contain no "%".
    for (int n = 2; !nameIsFree(name); ++n)
        name = QStringLiteral("%1-%2.desktop").arg(stem).arg(n);
    return name;
}

// Writes a new entry under a free name: written whole to a temporary file,
// then linked into place, which fails rather than replace a file that
// appeared meanwhile.
ResultOf<QString> writeNewEntry(const QString& stem, const QByteArray& contents)
{
    const QString folder = LinuxLoginItems::userFolder();
    if (!QDir().mkpath(folder))
        return Result::failure(QStringLiteral("Cannot create %1").arg(folder));
    // The temporary file must be in the same folder, because a hard link cannot cross file
    // systems. Its name does not end in .desktop, so a listing at this moment passes over it. When
    // the object goes away only this name is removed, and the linked entry stays.
    QTemporaryFile temporary(folder + QStringLiteral("/.zelvorn-XXXXXX"));
    // flush() hands Qt's buffer to the kernel and fsync() puts it on disk. Both come before the
    // link, so the final name never points to contents that are still unwritten.
    if (!temporary.open() || temporary.write(contents) != contents.size() || !temporary.flush() || ::fsync(temporary.handle()) != 0)
        return Result::failure(QStringLiteral("Cannot write in %1: %2").arg(folder, temporary.errorString()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString target = folder + QLatin1Char('/') + freeName(stem);
        if (::link(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(target).constData()) == 0)
            return target;
        // EEXIST means the name was taken after freeName looked, so the next round picks another.
        // Any other error would not go away by trying again.
        if (errno != EEXIST)
            return Result::failure(QStringLiteral("Cannot create %1: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno))));
    }
    return Result::failure(QStringLiteral("No free file name for %1 in %2").arg(stem, folder));
}

// Unlike writeNewEntry this overwrites on purpose. QSaveFile writes beside the target and renames
// on commit, so after a failure the earlier entry is still whole.
Result replaceEntry(const QString& target, const QByteArray& contents)
{
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
        return Result::failure(QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
    return {};
}

QByteArray entryData(GKeyFile* keys)
{
    gsize length = 0;
    gchar* data = g_key_file_to_data(keys, &length, nullptr);
    const QByteArray text(data, qsizetype(length));
    g_free(data);
    return text;
}

// A value as the desktop-entry rules write it: backslash, tab, newline and
// carriage return escaped wherever they stand, a leading space as \s.
// (GLib leaves a tab inside the value raw, which the rules forbid.)
QByteArray escapedValue(const QString& value)
{
    QByteArray escaped;
    const QByteArray bytes = value.toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        switch (const char c = bytes[i]) {
        case '\\': escaped += "\\\\"; break;
        case '\t': escaped += "\\t"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case ' ': escaped += i == 0 ? QByteArray("\\s") : QByteArray(" "); break;
        default: escaped += c;
        }
    }
    return escaped;
}

QByteArray entryText(const QList<QPair<const char*, QString>>& values)
{
    KeyFile keys(g_key_file_new(), &g_key_file_free);
    for (const auto& [key, value] : values)
        g_key_file_set_value(keys.get(), kGroup, key, escapedValue(value).constData());
    return entryData(keys.get());
}

// A file-name stem from any name: letters, digits, "-", "_" and "." kept.
QString safeStem(const QString& name)
{
    // A whole run of other characters becomes one underscore: "My App (beta)" gives
    // "My_App_beta_".
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]+"));
    QString stem = name;
    stem.replace(unsafe, QStringLiteral("_"));
    // A leading dot would make the entry a hidden file, which the folder listing leaves out. A
    // name made only of dots ends up empty and becomes "item".
    while (stem.startsWith(QLatin1Char('.')))
        stem.remove(0, 1);
    return stem.isEmpty() ? QStringLiteral("item") : stem.left(80);
}

} // namespace

// Qt takes XDG_CONFIG_HOME into account here and falls back to ~/.config.
QString LinuxLoginItems::userFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QStringList LinuxLoginItems::systemFolders()
{
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    QStringList folders;
    // Cleaning makes "/etc/xdg/" and "/etc/xdg" the same text, which the duplicate check below
    // needs.
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << QDir::cleanPath(dir) + QStringLiteral("/autostart");
    folders.removeDuplicates();
    // If the user's folder were also listed as a system one, removeItem would see each user entry
    // as shadowing itself and would hide it instead of deleting it.
    folders.removeAll(userFolder());
    return folders;
}

QStringList LinuxLoginItems::watchedFolders()
{
    return allFolders();
}

// Empty when no data folder holds the file.
QString LinuxLoginItems::installedApplication()
{
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("applications/zelvorn.desktop"));
}

// Copies the entry under its own file name, whereas addItem looks for a free one. The source is
// opened first, so an unreadable source fails even when the target exists.
bool LinuxLoginItems::appendItem(const QString& applicationPath)
{
    QFile source(applicationPath);
    if (!source.open(QIODevice::ReadOnly)) {
        qCWarning(lcShell).noquote() << "Cannot read" << applicationPath;
        return false;
    }
    const QString dir = userFolder();
    const QString target = dir + QLatin1Char('/') + QFileInfo(applicationPath).fileName();
    // An entry that exists already is the user's choice (it may be masked).
    if (QFileInfo::exists(target))
        return true;
    QDir().mkpath(dir);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(source.readAll());
    // Also returns false when the write before it failed, and then no target file appears.
    return file.commit();
}

ResultOf<QList<LoginItem>> LinuxLoginItems::loginItems()
{
    // The first folder holding a file name decides for that name.
    QMap<QString, QPair<QString, bool>> chosen;
    const QStringList folders = allFolders();
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QStringList names = QDir(folders[i]).entryList({QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable);
        for (const QString& name : names) {
            if (!chosen.contains(name))
                chosen.insert(name, {folders[i] + QLatin1Char('/') + name, i > 0});
        }
    }
    QList<LoginItem> items;
    // Entries that run the same command show once. The arguments count:
    // "flatpak run", "sh -c" or an interpreter start many different things.
    QSet<QStringList> commands;
    for (auto it = chosen.constBegin(); it != chosen.constEnd(); ++it) {
        QFile file(it.value().first);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QStringList command;
        std::optional<LoginItem> item = readItem(it.value().first, file.readAll(), command);
        if (!item)
            continue;
        item->system = it.value().second;
        if (!item->path.isEmpty() && commands.contains(command))
            continue;
        commands.insert(command);
        items << *item;
    }
    return items;
}

std::optional<LoginItem> LinuxLoginItems::readItem(const QString& file, const QByteArray& contents, QStringList& command)
{
    const KeyFile keys = parseEntry(contents, file);
    if (!keys || !startsInThisDesktop(keys.get()))
        return std::nullopt;
    LoginItem item;
    item.file = file;
    item.name = localeValue(keys.get(), "Name");
    if (item.name.isEmpty())
        item.name = QFileInfo(file).completeBaseName();
    item.icon = localeValue(keys.get(), "Icon");
    const QStringList words = resolve(keys.get(), item);
    command = QStringList{item.path} + words.mid(1);
    return item;
}

Result LinuxLoginItems::addItem(const QByteArray& path)
{
    const QString shown = QFile::decodeName(path);
    if (path.isEmpty() || !exists(path))
        return Result::failure(QStringLiteral("%1 does not exist").arg(shown));
    const QByteArray absolute = absolutePath(path);
    const QByteArray fileName = absolute.mid(absolute.lastIndexOf('/') + 1);
    ResultOf<QString> written = Result::failure(QString());
    const KeyFile entry = absolute.endsWith(".desktop") ? loadEntry(absolute) : KeyFile(nullptr, &g_key_file_free);
    if (isApplicationEntry(absolute, entry.get())) {
        // The copy is to start here: whatever keeps it from this desktop
        // stays with the original.
        for (const char* key : keysAgainstThisDesktop(entry.get()))
            g_key_file_remove_key(entry.get(), kGroup, key, nullptr);
        LoginItem item;
        resolve(entry.get(), item);
        if (!item.resolvable) {
            const QString tryExec = stringValue(entry.get(), "TryExec");
            const QString missing = !tryExec.isEmpty() && findProgram(tryExec).isEmpty() ? tryExec : item.path;
            return Result::failure(QStringLiteral("%1 would never start: %2 cannot be found")
                                       .arg(shown, missing.isEmpty() ? QStringLiteral("the program it runs") : missing));
        }
        const QString stem = QFile::decodeName(fileName.chopped(int(qstrlen(".desktop"))));
        written = writeNewEntry(safeStem(stem), entryData(entry.get()));
    } else {
        const QString name = QFile::decodeName(fileName.isEmpty() ? absolute : fileName);
        const QMimeDatabase mimes;
        const QString icon = mimes.mimeTypeForFile(QFileInfo(QFile::decodeName(absolute))).iconName();
        const QByteArray text = entryText({{"Type", QStringLiteral("Application")},
                                           {"Name", name},
                                           {"Exec", QStringLiteral("xdg-open ") + quoteExecArgument(openedTarget(absolute))},
                                           {"Icon", isDirectory(absolute) ? QStringLiteral("folder") : icon}});
        written = writeNewEntry(QStringLiteral("open-") + safeStem(name), text);
    }
    if (!written)
        return written;
    qCInfo(lcPlatform).noquote() << "Added login item" << written.value();
    return {};
}

// What happens depends on where the file name occurs: only in the user's folder, the file is
// deleted; in a system folder as well or instead, a hidden user entry is written.
Result LinuxLoginItems::removeItem(const LoginItem& item)
{
    const QFileInfo info(item.file);
    const QString folder = QDir::cleanPath(info.absolutePath());
    const QString name = info.fileName();
    const QString user = QDir::cleanPath(userFolder());
    const bool inUserFolder = folder == user;
    // Only .desktop files directly inside one of the autostart folders are accepted, so a wrong
    // item cannot delete or mask anything else.
    if (!name.endsWith(QLatin1String(".desktop")) || (!inUserFolder && !systemFolders().contains(folder)))
        return Result::failure(QStringLiteral("%1 is not an autostart entry").arg(item.file));
    bool shadowsSystem = false;
    // Deleting a user entry that shadows a system one would let the system's entry start again, so
    // this case must go the masking way.
    for (const QString& system : systemFolders())
        shadowsSystem = shadowsSystem || QFileInfo::exists(system + QLatin1Char('/') + name);
    if (inUserFolder && !shadowsSystem) {
        // A file that is already gone counts as removed.
        if (!QFile::remove(item.file) && QFileInfo::exists(item.file))
            return Result::failure(QStringLiteral("Cannot delete %1").arg(item.file));
        return {};
    }
    // The machine's entry stays as it is; a hidden entry of the user's
    // with its name keeps it from starting.
    if (!QDir().mkpath(user))
        return Result::failure(QStringLiteral("Cannot create %1").arg(user));
    // This also overwrites a user entry of the same name. startsInThisDesktop rejects Hidden=true,
    // so the item is missing from the next listing.
    return replaceEntry(user + QLatin1Char('/') + name,
                        entryText({{"Type", QStringLiteral("Application")}, {"Name", item.name}, {"Hidden", QStringLiteral("true")}}));
}

/*
 * Shows the login items of the current platform and adds or removes one. runStartup() picks the
 * action by the first word and the number of words. Removal reads the list afresh, has matching()
 * narrow it down to the entries the word names, and goes ahead only when exactly one is left.
 * Adding works on the bytes of the path, while removal compares text.
 */
#include "cli/StartupCommand.h"

#include "cli/ArgumentBytes.h"

#include "platform/LoginItems.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <functional>

namespace Cli {
namespace {

const char kUsage[] = "usage: zelvorn startup [--json] | startup add PATH | startup remove NAME|PATH|FILE\n";

// In JSON a missing path or file is null, not an empty string.
QJsonValue textOrNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

int list(bool json)
{
    const ResultOf<QList<LoginItem>> items = Platform::current().loginItems().loginItems();
    if (!items) {
        QTextStream(stderr) << "zelvorn: the login items cannot be read: " << items.describe() << '\n';
        return 1;
    }
    QTextStream out(stdout);
    if (json) {
        QJsonArray rows;
        for (const LoginItem& item : items.value()) {
            rows.append(QJsonObject{{QStringLiteral("name"), item.name},
                                    {QStringLiteral("path"), textOrNull(item.path)},
                                    {QStringLiteral("file"), textOrNull(item.file)},
                                    {QStringLiteral("system"), item.system},
                                    {QStringLiteral("resolvable"), item.resolvable}});
        }
        out << QJsonDocument(rows).toJson(QJsonDocument::Indented);
        return 0;
    }
    for (const LoginItem& item : items.value()) {
        // The path is written even when empty, but an empty file is left out, so the fields after
        // the path have no fixed position.
        out << item.name << '\t' << item.path;
        if (!item.file.isEmpty())
            out << '\t' << item.file;
        if (item.system)
            out << "\t(system)";
        if (!item.resolvable)
            out << "\t(not resolvable)";
        out << '\n';
    }
    return 0;
}

// path: the argument's own bytes; a file name need not be UTF-8.
int add(const QByteArray& path)
{
    const Result added = Platform::current().loginItems().addItem(path);
    if (!added) {
        QTextStream(stderr) << "zelvorn: cannot add " << QFile::decodeName(path) << ": " << added.describe() << '\n';
        return 1;
    }
    return 0;
}

// The entries a word names: by their file (whole path or file name) first,
// then by path, then by name.
QList<LoginItem> matching(const QList<LoginItem>& items, const QString& word)
{
    // The first test that finds anything decides, and later ones are not tried: if a word is the
    // file name of one item and the name of another, only the first item is returned. Several hits
    // within one test are all returned, for remove() to turn down. The path test also takes a
    // relative path: in /opt, tool matches /opt/tool.
    const QList<std::function<bool(const LoginItem&)>> tests{
        [&word](const LoginItem& item) {
            return !item.file.isEmpty() && (item.file == word || QFileInfo(item.file).fileName() == word);
        },
        [&word](const LoginItem& item) { return !item.path.isEmpty() && (item.path == word || item.path == QFileInfo(word).absoluteFilePath()); },
        [&word](const LoginItem& item) { return item.name == word; },
    };
    for (const auto& test : tests) {
        QList<LoginItem> found;
        for (const LoginItem& item : items) {
            if (test(item))
                found << item;
        }
        if (!found.isEmpty())
            return found;
    }
    return {};
}

int remove(const QString& word)
{
    QTextStream err(stderr);
    LoginItems& loginItems = Platform::current().loginItems();
    const ResultOf<QList<LoginItem>> items = loginItems.loginItems();
    if (!items) {
        err << "zelvorn: the login items cannot be read: " << items.describe() << '\n';
        return 1;
    }
    const QList<LoginItem> found = matching(items.value(), word);
    if (found.isEmpty()) {
        err << "zelvorn: no login item is named \"" << word << "\"\n";
        return 1;
    }
    // Nothing is removed on a doubtful word. The whole path of a file is more exact than its file
    // name, which may occur in several folders; items without a file are listed by path.
    if (found.size() > 1) {
        err << "zelvorn: \"" << word << "\" names several login items; give the file instead:\n";
        for (const LoginItem& item : found)
            err << "  " << (item.file.isEmpty() ? item.path : item.file) << '\n';
        return 1;
    }
    const Result removed = loginItems.removeItem(found.first());
    if (!removed) {
        err << "zelvorn: cannot remove \"" << found.first().name << "\": " << removed.describe() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int runStartup(const QStringList& arguments)
{
    const QString verb = arguments.value(0);
    // list() gets true only for a single --json; with no arguments value(0) gives an empty verb
    // and the list is plain text.
    if (arguments.isEmpty() || (arguments.size() == 1 && verb == QLatin1String("--json")))
        return list(!arguments.isEmpty());
    if (arguments.size() == 2 && verb == QLatin1String("add"))
        return add(encodeArgument(arguments[1]));
    if (arguments.size() == 2 && verb == QLatin1String("remove"))
        return remove(arguments[1]);
    QTextStream(stderr) << kUsage;
    return 1;
}

} // namespace Cli

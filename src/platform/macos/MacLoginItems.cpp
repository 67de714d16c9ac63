#include "platform/macos/MacLoginItems.h"

#include "platform/Platform.h"
#include "platform/ScriptHost.h"
#include "base/runner/Runner.h"

#include <QFileInfo>
#include <QSet>

namespace {

// A text as an AppleScript string literal.
QString scriptString(const QString& text)
{
    QString escaped = text;
    // Backslashes must be doubled first. The text a"b becomes a\"b; in the opposite order the
    // backslash added for the quote would itself be doubled and the quote would close the string.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// One line per login item: name, tab, path.
const char kListScript[] =
    "set out to \"\"\n"
    "tell application \"System Events\"\n"
    "repeat with anItem in login items\n"
    "set out to out & (name of anItem) & tab & (path of anItem) & linefeed\n"
    "end repeat\n"
    "end tell\n"
    "return out";

} // namespace

// The existence test uses the path from toolPath(), but the plain path is returned; a null string
// means the application is not there.
QString MacLoginItems::installedApplication()
{
    const QString app = QStringLiteral("/Applications/Zelvorn.app");
    return QFileInfo::exists(platform_.toolPath(app)) ? app : QString();
}

bool MacLoginItems::appendItem(const QString& applicationPath)
{
    return addItem(applicationPath.toUtf8()).ok();
}

// The output is written only on success, so after a failure the caller's buffer is unchanged.
Result MacLoginItems::runScript(const QString& source, QByteArray* output)
{
    const CommandResult result = RunCommand(platform_.toolPath(QStringLiteral("/usr/bin/osascript")), {QStringLiteral("-e"), source});
    if (!result.started)
        return Result::failure(QStringLiteral("osascript could not be started"));
    if (!result.succeeded()) {
        const QString error = QString::fromUtf8(result.errorOutput).trimmed();
        return Result::failure(error.isEmpty() ? QStringLiteral("osascript failed") : error, result.exitCode);
    }
    if (output)
        *output = result.output;
    return {};
}

ResultOf<QList<LoginItem>> MacLoginItems::loginItems()
{
    QByteArray output;
    if (Result run = runScript(QString::fromLatin1(kListScript), &output); !run)
        return run;
    QList<LoginItem> items;
    QSet<QString> paths;
    for (const QString& line : QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The first tab ends the name and the rest of the line is the path. A line without a tab,
        // such as the remainder of a name containing a line break, is skipped.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            continue;
        LoginItem item;
        item.name = line.left(tab);
        item.path = line.mid(tab + 1);
        // An item whose target is gone stays in the list, marked as not resolvable, so that it can
        // still be removed.
        item.resolvable = QFileInfo::exists(platform_.toolPath(item.path));
        // Only the first item of each path is listed. removeItem() also deletes the first match,
        // so if a second one exists the entry is back at the next reading.
        if (paths.contains(item.path))
            continue;
        paths.insert(item.path);
        items << item;
    }
    return items;
}

Result MacLoginItems::addItem(const QByteArray& path)
{
    // The Mac's file systems name files in UTF-8; other bytes name nothing there.
    const QString text = decodeUtf8(path);
    if (text.isNull())
        return Result::failure(QStringLiteral("%1 is not a path of this system").arg(QString::fromUtf8(path)));
    return runScript(QStringLiteral("tell application \"System Events\" to make login item at end with properties {path:%1, hidden:false}")
                         .arg(scriptString(text)));
}

Result MacLoginItems::removeItem(const LoginItem& item)
{
    return runScript(QStringLiteral("tell application \"System Events\" to delete (first login item whose path is %1)").arg(scriptString(item.path)));
}

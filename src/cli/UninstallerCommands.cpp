/*
 * Carries out the commands that list applications, show the files related to one, and remove
 * applications with those files. Each scans the catalogue afresh; the last two look up what was
 * typed in it and ask the related-files scanner for that application's items. Removal resolves
 * every name and collects all items before it asks for consent and runs the executor, so a bad
 * name stops it with nothing removed. Results go to standard output, messages and the question to
 * standard error, and the return value is the exit status.
 */
#include "cli/UninstallerCommands.h"

#include "cli/Commands.h"

#include "cli/ArgumentBytes.h"
#include "platform/InstalledApps.h"
#include "base/format/Format.h"
#include "uninstaller/AppCatalogue.h"
#include "uninstaller/AppPaths.h"
#include "uninstaller/AsMDeleteExecutor.h"
#include "uninstaller/RelatedAppFilesScanner.h"
#include "uninstaller/RelatedFilesModel.h"
#include "uninstaller/RunningApplications.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace Cli {

namespace {

// A null string becomes JSON null, while one that is empty but not null stays "".
QJsonValue textOrNull(const QString& text)
{
    return text.isNull() ? QJsonValue() : QJsonValue(text);
}

// An application named by its path (as listed or as typed), its identifier,
// or its name as listed, in any letter case, when only one has that name.
// Null when none is; several names print them and make the status 2.
struct Wanted {
    AppItemRef app;
    int status = 0;
};

// A path or identifier match returns at once, so it wins over name matches met earlier in the
// catalogue. Names are only gathered, because one match is not known to be the only one until the
// loop ends. Whenever app comes back null, status says what the command should return.
Wanted findApplication(const QList<AppItemRef>& catalogue, const QString& wanted, QTextStream& err)
{
    // Only an absolute path or one starting with a dot is taken as a path: in /Applications,
    // "./Foo.app" becomes "/Applications/Foo.app", but "Foo.app" is compared with identifiers and
    // names alone. cleanPath drops "./" and a trailing slash, since the comparison is by exact
    // text.
    const QString path = QDir::isAbsolutePath(wanted) || wanted.startsWith(QLatin1Char('.'))
                             ? QDir::cleanPath(QDir::current().absoluteFilePath(wanted))
                             : QString();
    QList<AppItemRef> named;
    for (const AppItemRef& app : catalogue) {
        if ((!path.isEmpty() && app->path == path) || (!app->bundleID.isEmpty() && app->bundleID == wanted))
            return {app};
        if (app->name.compare(wanted, Qt::CaseInsensitive) == 0)
            named << app;
    }
    if (named.size() == 1)
        return {named.first()};
    if (named.isEmpty()) {
        err << "zelvorn: no installed application \"" << wanted << "\" (see zelvorn apps)\n";
        return {{}, 1};
    }
    err << "zelvorn: \"" << wanted << "\" names " << named.size() << " applications; name one by its path or identifier:\n";
    for (const AppItemRef& app : std::as_const(named))
        err << "  " << app->name << '\t' << (app->bundleID.isEmpty() ? QStringLiteral("-") : app->bundleID) << '\t' << app->path << '\n';
    return {{}, kExitUsage};
}

// "ticked" is the flag uninstallCommand selects by, so the JSON shows which items it would take by
// default.
QJsonObject itemObject(const AMAppItem& item)
{
    return QJsonObject{{QStringLiteral("path"), item.path},
                       {QStringLiteral("name"), item.name},
                       {QStringLiteral("size"), item.size},
                       {QStringLiteral("bytes"), QJsonValue(qint64(item.bytes))},
                       {QStringLiteral("ticked"), item.offeredTicked}};
}

// Anything but y or yes, in any letter case and with spaces around it, means no; so do an empty
// line and end of input. Input that is not a terminal is never read, so a piped "y" does not
// confirm.
bool confirmOnTerminal(int count)
{
    if (!::isatty(STDIN_FILENO))
        return false;
    QTextStream err(stderr);
    err << "Remove these " << count << " items for good? [y/N] ";
    // The stream buffers its text; without the flush the question might not show before readLine
    // waits for the answer.
    err.flush();
    QTextStream in(stdin);
    const QString answer = in.readLine().trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

} // namespace

int listApplications(bool json)
{
    const QList<AppItemRef> catalogue = AppCatalogue::scan(PublicUtilities::applicationPaths());
    QTextStream out(stdout);
    if (json) {
        QJsonArray list;
        for (const AppItemRef& app : catalogue)
            list.append(QJsonObject{{QStringLiteral("name"), app->name},
                                    {QStringLiteral("path"), app->path},
                                    {QStringLiteral("bundleID"), textOrNull(app->bundleID)},
                                    {QStringLiteral("bundleVersion"), textOrNull(app->bundleVersion)},
                                    {QStringLiteral("isSystemApp"), app->isSystemApp},
                                    {QStringLiteral("kind"), InstalledApp::kindName(app->kind)}});
        out << QJsonDocument(list).toJson(QJsonDocument::Indented);
        return 0;
    }
    // Columns are separated by tabs, with the path last: name, kind, system or user, path.
    for (const AppItemRef& app : catalogue)
        out << app->name << '\t' << InstalledApp::kindName(app->kind) << (app->isSystemApp ? "\tsystem\t" : "\tuser\t") << app->path << '\n';
    return 0;
}

int leftoversCommand(const QStringList& arguments)
{
    QTextStream err(stderr);
    bool json = false;
    QString wanted;
    // Takes one application, with --json before or after it. A second name or an unknown option
    // starting with "--" ends in the usage message.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--json"))
            json = true;
        else if (wanted.isEmpty() && !argument.startsWith(QLatin1String("--")))
            wanted = argument;
        else {
            err << "usage: zelvorn leftovers APP [--json]\n";
            return kExitUsage;
        }
    }
    if (wanted.isEmpty()) {
        err << "usage: zelvorn leftovers APP [--json]\n";
        return kExitUsage;
    }
    const QList<AppItemRef> catalogue = AppCatalogue::scan(PublicUtilities::applicationPaths());
    const Wanted found = findApplication(catalogue, wanted, err);
    // findApplication has already written the reason; only its status is left to pass on.
    if (!found.app)
        return found.status;
    const AppItemRef& app = found.app;
    const QList<AppItemRef> items = RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*app, catalogue);
    QTextStream out(stdout);
    if (json) {
        QJsonArray list;
        for (const AppItemRef& item : items)
            list.append(itemObject(*item));
        out << QJsonDocument(list).toJson(QJsonDocument::Indented);
        return 0;
    }
    // What the review would leave for the user to tick is marked.
    for (const AppItemRef& item : items)
        out << item->size << '\t' << item->path << (item->offeredTicked ? "" : "\tunticked") << '\n';
    return 0;
}

// Needs at least one application name. Returns 0 only when the executor reports success,
// kExitUsage for bad arguments or an ambiguous name, and 1 when an application is not found or
// belongs to the system, when there is nothing to remove, when consent is not given or when an
// item stays.
int uninstallCommand(const QStringList& arguments)
{
    QTextStream err(stderr);
    const char* usage = "usage: zelvorn uninstall APP... [--yes] [--keep PATH...]\n";
    bool yes = false;
    bool keeping = false;
    QStringList wanted;
    QSet<QString> keep;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--yes")) {
            yes = true;
        } else if (argument == QLatin1String("--keep")) {
            // From here on each argument that is not an option is a path to keep, so names must
            // come first. --yes does not end this: "Foo --keep /a /b --yes" removes Foo, keeps /a
            // and /b, and asks nothing.
            keeping = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            err << usage;
            return kExitUsage;
        } else if (keeping) {
            // Compared with the listed paths, which are decoded the same way.
            keep.insert(QFile::decodeName(pathArgument(argument)));
        } else {
            wanted << argument;
        }
    }
    if (wanted.isEmpty()) {
        err << usage;
        return kExitUsage;
    }
    const QList<AppItemRef> catalogue = AppCatalogue::scan(PublicUtilities::applicationPaths());
    QList<AppItemRef> items;
    for (const QString& name : std::as_const(wanted)) {
        const Wanted found = findApplication(catalogue, name, err);
        if (!found.app)
            return found.status;
        const AppItemRef& app = found.app;
        // One system application refuses the whole command, including the applications named
        // before it, as nothing has been removed yet.
        if (app->isSystemApp) {
            err << "zelvorn: " << app->path << " belongs to the system and is not removed here\n";
            return 1;
        }
        // Exactly what the review would start with ticked.
        for (const AppItemRef& item : RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*app, catalogue)) {
            // keep is matched by exact path: naming a folder does not keep items listed separately
            // beneath it.
            if (item->offeredTicked && !keep.contains(item->path))
                items << item;
        }
    }
    if (items.isEmpty()) {
        err << "zelvorn: nothing to remove\n";
        return 1;
    }
    // Must come before the loop, which reads each item's running list. The notice is given with
    // --yes too.
    markRunningApplications(items);
    for (const AppItemRef& item : std::as_const(items)) {
        for (const LaunchedApplication& instance : item->running)
            err << "zelvorn: " << item->name << " is running (pid " << instance.pid << "); it will be ended first\n";
    }
    if (!yes) {
        for (const AppItemRef& item : std::as_const(items))
            err << item->size << '\t' << item->path << '\n';
        if (!confirmOnTerminal(int(items.size()))) {
            err << "zelvorn: nothing removed" << (::isatty(STDIN_FILENO) ? "" : " (confirm on a terminal or pass --yes)") << '\n';
            return 1;
        }
    }
    // Each path that went; what stayed, with why, on standard error.
    QTextStream out(stdout);
    AsMDeleteExecutor executor;
    // The executor gets the complete list in one run, and the outcome is complete when runHere
    // returns; the report below relies on that.
    executor.setItems(items);
    const OperationOutcome outcome = executor.runHere();
    const bool allGone = outcome.succeeded();
    for (const ItemOutcome& item : outcome.items) {
        if (item.done)
            out << item.item << '\n';
        else
            err << "zelvorn: not removed: " << item.item << ": " << item.reason << '\n';
    }
    // Written even if some items stayed, so a script should go by the exit status and not by this
    // line.
    out << "freed " << PublicUtilities::convertVolSpace(outcome.bytesFreed()) << '\n';
    return allGone ? 0 : 1;
}

} // namespace Cli

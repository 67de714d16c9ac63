/*
 * Finds what an application leaves outside itself by comparing the names in a fixed set of folders
 * with a few terms made from its name and identifier. relatedFilesToApplicationAtPath drives the
 * search: it puts the application first, gathers the terms of the other installed applications,
 * sends each folder through AddPathIfExists and adds the startup entries last. A Search object
 * made for that one call carries the results and the listings already read. locatedGroup has to
 * close the group, since it records locations only for items already in it.
 */
#include "uninstaller/RelatedAppFilesScanner.h"

#include "platform/Platform.h"
#include "platform/StandardFolders.h"
#include "base/format/Format.h"
#include "uninstaller/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// What a program's own file may end in and still be named exactly after it
// (compared in lower case).
const QSet<QString> kFileExtensions{
    QStringLiteral("conf"), QStringLiteral("cfg"),     QStringLiteral("config"), QStringLiteral("ini"),    QStringLiteral("json"),
    QStringLiteral("toml"), QStringLiteral("yaml"),    QStringLiteral("yml"),    QStringLiteral("xml"),    QStringLiteral("plist"),
    QStringLiteral("log"),  QStringLiteral("desktop"), QStringLiteral("db"),     QStringLiteral("sqlite"), QStringLiteral("state"),
    QStringLiteral("lock"), QStringLiteral("savedstate")};

// The endings of installers and packages, in lower case; "*.tar.*" apart.
const QStringList kInstallerSuffixes{QStringLiteral(".appimage"), QStringLiteral(".zsync"), QStringLiteral(".deb"),
                                     QStringLiteral(".rpm"),      QStringLiteral(".flatpak"), QStringLiteral(".flatpakref"),
                                     QStringLiteral(".snap"),     QStringLiteral(".zip"),   QStringLiteral(".7z")};

// Accepts a dot and one known ending, nothing more: ".conf" passes, a lone "." fails on its
// length, and ".conf.bak" fails because "conf.bak" is looked up as a whole.
bool isFileExtension(QStringView rest)
{
    return rest.size() > 1 && rest.front() == QLatin1Char('.') && kFileExtensions.contains(rest.mid(1).toString().toLower());
}

// The order here is the order of the related items. searchedFolders reads the same list, so the
// folders of a kind added here are also protected from being offered themselves.
constexpr LibraryFolder kCollectors[] = {LibraryFolder::Preferences,        LibraryFolder::Caches,    LibraryFolder::Logs,
                                         LibraryFolder::SavedState,         LibraryFolder::ApplicationSupport,
                                         LibraryFolder::Downloads,          LibraryFolder::Tickets};

QDateTime creationDate(const QString& path)
{
    const QFileInfo info(path);
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.lastModified();
}

} // namespace

// The state of one search. items and listed hold the same shared records, so a tick set through
// listed shows in items. protectedFolders and othersTerms must be filled before the first folder
// is searched, as the filters read them.
struct RelatedAppFilesScanner::Search {
    QList<AppItemRef> items;
    // Every path listed, the application's own included.
    QHash<QString, AppItemRef> listed;
    // Folders that are searched themselves; neither they nor a folder
    // holding one is ever someone's leftover.
    QStringList protectedFolders;
    // Each folder is read once, whatever number of collectors search it.
    QHash<QString, QStringList> listings;
    QList<QStringList> othersTerms;

    // Returns a reference into the hash, good only until another folder is inserted. The loop in
    // AddPathIfExists may hold it because add changes items and listed, not listings.
    const QStringList& namesIn(const QString& folder)
    {
        auto found = listings.find(folder);
        if (found == listings.end()) {
            QDir dir(folder);
            dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            dir.setSorting(QDir::Name);
            found = listings.insert(folder, dir.entryList());
        }
        return *found;
    }

    // The slash keeps the test to whole components: with "/a/bc" protected, "/a" is refused as a
    // folder holding it, while "/a/b" is not.
    bool isProtected(const QString& path) const
    {
        for (const QString& folder : protectedFolders) {
            if (folder == path || folder.startsWith(path + QLatin1Char('/')))
                return true;
        }
        return false;
    }

    // The longest term of another application that the entry matches.
    qsizetype othersMatch(const QString& entryName) const
    {
        qsizetype best = 0;
        for (const QStringList& terms : othersTerms)
            best = std::max(best, matchEntry(entryName, terms).length);
        return best;
    }

    void add(const QString& path, bool ticked)
    {
        AppItemRef item = aConstructItem(path, 0);
        item->offeredTicked = ticked;
        listed.insert(path, item);
        items << item;
    }
};

AppItemRef RelatedAppFilesScanner::getAppItemWithFilePath(const InstalledApp& app, int appFlag)
{
    Q_UNUSED(appFlag);
    auto item = std::make_shared<AMAppItem>(app.iconName, app.name.isEmpty() ? QFileInfo(app.path).fileName() : app.name, app.path,
                                            app.bundleID, app.bundleVersion, creationDate(app.path),
                                            app.isSystemApp ? QStringLiteral("YES") : QStringLiteral("NO"), QString());
    item->isSystemApp = app.isSystemApp;
    item->isApplication = true;
    item->offeredTicked = true;
    item->kind = app.kind;
    item->termName = app.termName;
    item->launchPath = app.launchPath;
    item->userInstallation = app.userInstallation;
    return item;
}

AppItemRef RelatedAppFilesScanner::constructItem(const InstalledApp& app, int appFlag)
{
    AppItemRef item = getAppItemWithFilePath(app, appFlag);
    item->size = QStringLiteral("0KB");
    return item;
}

AppItemRef RelatedAppFilesScanner::aConstructItem(const QString& path, int appFlag)
{
    Q_UNUSED(appFlag);
    const quint64 bytes = PublicUtilities::sizeOfFileRef(path);
    auto item = std::make_shared<AMAppItem>(QString(), QFileInfo(path).fileName(), path, QString(), QString(), creationDate(path),
                                            QStringLiteral("NO"), PublicUtilities::convertVolSpace(bytes));
    item->bytes = bytes;
    return item;
}

QString RelatedAppFilesScanner::getFileSizeItem(const QString& path)
{
    return PublicUtilities::convertVolSpace(PublicUtilities::sizeOfFileRef(path, 1));
}

// The longest matching term wins. With the terms "Foo" and "Foo Pro", "foo pro.conf" gives length
// 7 and exact, "foo-data" gives 3 and not exact, and "foobar" gives 0, as a letter follows the
// term.
RelatedAppFilesScanner::TermMatch RelatedAppFilesScanner::matchEntry(const QString& entryName, const QStringList& terms)
{
    TermMatch best;
    for (const QString& term : terms) {
        // Two terms of one length that both begin the entry are one text.
        if (term.isEmpty() || term.size() <= best.length || !entryName.startsWith(term, Qt::CaseInsensitive))
            continue;
        const QStringView rest = QStringView(entryName).mid(term.size());
        if (rest.isEmpty() || isFileExtension(rest))
            best = {term.size(), true};
        else if (!rest.front().isLetterOrNumber())
            best = {term.size(), false};
    }
    return best;
}

// Terms that differ only in case are kept once. "My Editor" with "org.example.Editor" gives "My
// Editor", "MyEditor", "org.example.Editor" and "Editor"; the name "Editor" with the same
// identifier gives just two.
QStringList RelatedAppFilesScanner::termsOf(const QString& name, const QString& identifier)
{
    QString squeezed = name;
    squeezed.remove(QLatin1Char(' '));
    QStringList terms;
    for (const QString& term : {name, squeezed, identifier, identifier.section(QLatin1Char('.'), -1)}) {
        if (term.isEmpty() || std::any_of(terms.cbegin(), terms.cend(), [&term](const QString& known) {
                return known.compare(term, Qt::CaseInsensitive) == 0;
            }))
            continue;
        terms << term;
    }
    return terms;
}

bool RelatedAppFilesScanner::isInstallerName(const QString& fileName)
{
    const QString lower = fileName.toLower();
    for (const QString& suffix : kInstallerSuffixes) {
        if (lower.endsWith(suffix))
            return true;
    }
    // "foo-1.0.tar.gz", "foo.tar.zst"...
    const qsizetype tar = lower.lastIndexOf(QLatin1String(".tar."));
    // One ending must follow ".tar.": "foo.tar.gz" has it at 3 with "gz" behind. ".tar.gz" fails
    // for want of a name in front, "foo.tar." for want of an ending, and "foo.tar.gz.part" for its
    // further dot.
    return tar > 0 && tar + 5 < lower.size() && !lower.mid(tar + 5).contains(QLatin1Char('.'));
}

QStringList RelatedAppFilesScanner::searchedFolders()
{
    const StandardFolders& folders = Platform::current().standardFolders();
    QStringList all;
    for (LibraryFolder kind : kCollectors) {
        for (const QString& folder : folders.libraryFolders(kind)) {
            if (!all.contains(folder))
                all << folder;
        }
    }
    return all;
}

// The name is tested first, so the file system is asked and sizes are measured only for entries
// that match. An entry listed earlier keeps the tick it got then.
void RelatedAppFilesScanner::AddPathIfExists(Search& search, const QString& folder, LibraryFolder kind, const QStringList& terms)
{
    const bool downloads = kind == LibraryFolder::Downloads;
    for (const QString& name : search.namesIn(folder)) {
        const TermMatch match = matchEntry(name, terms);
        if (match.length == 0)
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        // What the user downloaded is theirs, except the application's own
        // installers and packages.
        if (downloads && (!isInstallerName(name) || !QFileInfo(path).isFile()))
            continue;
        // Found by two collectors, it is still one item.
        if (search.listed.contains(path) || search.isProtected(path))
            continue;
        // Named at least as closely after another application, it is more
        // likely that one's.
        if (search.othersMatch(name) >= match.length)
            continue;
        // With "foo" searched for and "foo-pro" installed too, "foo-pro.conf" matches 3 against 7
        // and does not get here; "foo-data" does, unticked because it is no exact match.
        search.add(path, match.exact && !downloads);
    }
}

QList<AppItemRef> RelatedAppFilesScanner::relatedFilesToApplicationAtPath(const AMAppItem& application, const QList<AppItemRef>& installed)
{
    Search search;
    AppItemRef self = application.copy();
    self->bytes = PublicUtilities::sizeOfFileRef(application.path);
    self->size = PublicUtilities::convertVolSpace(self->bytes);
    self->offeredTicked = true;
    search.items << self;
    search.listed.insert(application.path, self);

    const QString& name = application.termName;
    const QString identifier = application.bundleID;
    // Without both there is too little to match by, and a single space counts as no identifier.
    // The application is then returned alone, before any startup entries are looked up.
    if (name.isEmpty() || identifier.isEmpty() || identifier == QLatin1String(" "))
        return locatedGroup(search.items);

    // Left in, the application's own terms would tie with its best match for every entry, and
    // AddPathIfExists would then drop them all.
    for (const AppItemRef& other : installed) {
        if (other->path != application.path)
            search.othersTerms << termsOf(other->termName, other->bundleID);
    }
    const StandardFolders& folders = Platform::current().standardFolders();
    search.protectedFolders = searchedFolders() + folders.applicationPaths();
    search.protectedFolders << QDir::cleanPath(QDir::homePath());
    const QStringList terms = termsOf(name, identifier);
    for (LibraryFolder kind : kCollectors) {
        const QStringList used = kind == LibraryFolder::Tickets ? QStringList{folders.ticketTerm(name, identifier)} : terms;
        for (const QString& folder : folders.libraryFolders(kind))
            AddPathIfExists(search, folder, kind, used);
    }
    // An entry that starts the application is its own, whatever its name.
    for (const QString& path : Platform::current().installedApps().startupEntriesOf(application.installedApp())) {
        if (search.isProtected(path))
            continue;
        // The entry may already be listed unticked because its name matched only loosely; it is
        // then ticked, not listed twice. Terms of other applications are not asked, as what the
        // entry starts decides.
        if (const AppItemRef known = search.listed.value(path))
            known->offeredTicked = true;
        else
            search.add(path, true);
    }
    return locatedGroup(search.items);
}

// Relies on the application being first, where relatedFilesToApplicationAtPath puts it before
// anything else; it gets no owner itself.
QList<AppItemRef> RelatedAppFilesScanner::locatedGroup(const QList<AppItemRef>& items)
{
    // Where each one is now: a removal later takes it there and nothing else.
    for (const AppItemRef& item : items) {
        item->location = ItemLocation::of(item->path);
        if (item != items.first())
            item->owner = items.first();
    }
    return items;
}

#include "uninstaller/RelatedAppFilesScanner.h"

#include "platform/Platform.h"
#include "platform/StandardFolders.h"
#include "shell/format/Format.h"
#include "uninstaller/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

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

struct RelatedAppFilesScanner::Search {
    QList<AppItemRef> items;
    QSet<QString> listed;
    // Folders that are searched themselves; neither they nor a folder
    // holding one is ever someone's leftover.
    QStringList protectedFolders;
    // Each folder is read once, whatever number of terms and collectors
    // search it.
    QHash<QString, QStringList> listings;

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

    bool isProtected(const QString& path) const
    {
        for (const QString& folder : protectedFolders) {
            if (folder == path || folder.startsWith(path + QLatin1Char('/')))
                return true;
        }
        return false;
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
    return PublicUtilities::convertVolSpace(PublicUtilities::sizeOfFileRef(path));
}

bool RelatedAppFilesScanner::entryMatchesTerm(const QString& entryName, const QString& term)
{
    if (term.isEmpty() || !entryName.startsWith(term, Qt::CaseInsensitive))
        return false;
    return entryName.size() == term.size() || !entryName.at(term.size()).isLetterOrNumber();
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

void RelatedAppFilesScanner::AddPathIfExists(Search& search, const QString& folder, const QString& term)
{
    if (term.isEmpty())
        return;
    QString squeezed = term;
    squeezed.remove(QLatin1Char(' '));
    for (const QString& name : search.namesIn(folder)) {
        if (!entryMatchesTerm(name, term) && !entryMatchesTerm(name, squeezed))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        // Found by two terms or two folders lists, it is still one item.
        if (search.listed.contains(path) || search.isProtected(path))
            continue;
        search.listed.insert(path);
        search.items << aConstructItem(path, 0);
    }
}

QList<AppItemRef> RelatedAppFilesScanner::relatedFilesToApplicationAtPath(const AMAppItem& application)
{
    Search search;
    AppItemRef self = application.copy();
    self->bytes = PublicUtilities::sizeOfFileRef(application.path);
    self->size = PublicUtilities::convertVolSpace(self->bytes);
    search.items << self;
    search.listed.insert(application.path);

    const QString& name = application.termName;
    const QString identifier = application.bundleID;
    if (name.isEmpty() || identifier.isEmpty() || identifier == QLatin1String(" "))
        return locatedGroup(search.items);

    const StandardFolders& folders = Platform::current().standardFolders();
    search.protectedFolders = searchedFolders() + folders.applicationPaths();
    search.protectedFolders << QDir::cleanPath(QDir::homePath());
    for (LibraryFolder kind : kCollectors) {
        const QStringList terms = kind == LibraryFolder::Tickets ? QStringList{folders.ticketTerm(name, identifier)}
                                                                 : QStringList{name, identifier};
        for (const QString& folder : folders.libraryFolders(kind)) {
            for (const QString& term : terms)
                AddPathIfExists(search, folder, term);
        }
    }
    return locatedGroup(search.items);
}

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

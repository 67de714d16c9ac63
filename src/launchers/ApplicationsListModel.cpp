/*
 * Keeps the table of installed applications and its search filter. AppCatalogue walks the search
 * paths and delivers batches, which appendFound() merges into the visible list; when the walk
 * ends, that list is saved as oldAllApplications_, the full set that searchBarAction() filters
 * from. A change on disk starts the walk again over the same paths, and the search text outlives
 * it.
 */
#include "launchers/ApplicationsListModel.h"

#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "base/Dispatch.h"
#include "base/Logging.h"
#include "uninstaller/AppCatalogue.h"
#include "uninstaller/AppPaths.h"
#include "uninstaller/UninstallListModel.h"

#include <algorithm>

ApplicationsListModel::ApplicationsListModel(QObject* parent) : QAbstractTableModel(parent), catalogue_(new AppCatalogue(this))
{
    connect(catalogue_, &AppCatalogue::applicationsFound, this, &ApplicationsListModel::appendFound);
    connect(catalogue_, &AppCatalogue::scanFinished, this, [this] {
        // The full list must be saved before the filter runs, because searchBarAction() rebuilds
        // the visible rows from it. Listeners hear that the walk is over once the rows are final.
        oldAllApplications_ = allApplications_;
        scanning_ = false;
        // A walk again after a change keeps what the user searched for.
        if (!searchText_.isEmpty())
            searchBarAction(searchText_);
        emit scanningChanged(false);
    });
    // An application installed or removed elsewhere (or by the uninstaller)
    // shows here without a restart.
    connect(catalogue_, &AppCatalogue::changedOnDisk, this, [this] {
        if (!scanning_)
            getApplications(searchPaths_);
    });
}

int ApplicationsListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(allApplications_.size());
}

int ApplicationsListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ApplicationsListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= allApplications_.size())
        return {};
    const AppItemRef& item = allApplications_.at(index.row());
    if (role == ColumnIdentifierRole)
        return index.column() == NameColumn ? QStringLiteral("Name") : QStringLiteral("Open");
    if (role == PathRole)
        return item->path;
    if (index.column() == NameColumn) {
        if (role == Qt::DisplayRole)
            return UninstallListModel::listName(item->name);
        if (role == Qt::DecorationRole)
            return item->image;
        if (role == Qt::ToolTipRole)
            return item->path;
    } else if (role == Qt::DisplayRole) {
        return tr("打开");
    }
    return {};
}

Qt::ItemFlags ApplicationsListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ApplicationsListModel::getApplications()
{
    getApplications(PublicUtilities::applicationPaths());
}

void ApplicationsListModel::getApplications(const QStringList& searchPaths)
{
    searchPaths_ = searchPaths;
    // The paths are remembered and followed here so that a later change on disk can repeat this
    // same walk.
    catalogue_->followChanges(searchPaths);
    scanning_ = true;
    emit scanningChanged(true);
    beginResetModel();
    allApplications_.clear();
    endResetModel();
    catalogue_->begimScanFile(searchPaths);
}

void ApplicationsListModel::appendFound(const QList<AppItemRef>& records)
{
    beginResetModel();
    allApplications_ << records;
    // Batches arrive in the catalogue's order, so the whole list is sorted again after each one;
    // equal names keep their order of arrival.
    std::stable_sort(allApplications_.begin(), allApplications_.end(),
                     [](const AppItemRef& a, const AppItemRef& b) { return a->name.compare(b->name) < 0; });
    endResetModel();
}

void ApplicationsListModel::searchBarAction(const QString& text)
{
    searchText_ = text;
    beginResetModel();
    if (text.isEmpty() || text == QLatin1String(" ")) {
        allApplications_ = oldAllApplications_;
    } else {
        // Both sides are put in upper case, so "saf" finds a row shown as "Safari". The match is
        // against the shown name, not the stored one, and starts from the full list, so deleting
        // letters brings rows back.
        const QString wanted = text.toUpper();
        allApplications_.clear();
        for (const AppItemRef& item : std::as_const(oldAllApplications_)) {
            if (UninstallListModel::listName(item->name).toUpper().contains(wanted))
                allApplications_ << item;
        }
    }
    endResetModel();
}

void ApplicationsListModel::openApplication(const AppItemRef& record)
{
    // record() gives a default-constructed reference for a row out of range, and this check stops
    // it here.
    if (!record)
        return;
    // The launch path wins where there is one. The string is worked out here and copied into the
    // task, so the worker does not touch the record.
    const QString target = record->launchPath.isEmpty() ? record->path : record->launchPath;
    qCDebug(lcShell).noquote() << QStringLiteral("---------------open::%1").arg(record->path);
    Dispatch::queue(QStringLiteral("workspace")).async([target] {
        Platform::current().workspace().launchApplication(target).warnIfFailed(lcPlatform(), "Opening an application");
    });
}

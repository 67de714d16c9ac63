/*
 * Presents installed applications as a flat three-column table and keeps the user's ticks beside
 * it. A walk empties the table, then AppCatalogue hands over records in batches that are filtered,
 * ticked again where needed and appended; isScan_ blocks row ticks and the hand-over to the review
 * until the walk ends. Searching rebuilds only the shown rows from the full list, so ticks are
 * held as records and not as row numbers. Changes of rows or ticks are followed by
 * selectionStateChanged, from which a view refreshes its totals.
 */
#include "uninstaller/UninstallListModel.h"

#include "base/Dispatch.h"
#include "base/settings/Typefaces.h"
#include "uninstaller/AppCatalogue.h"
#include "uninstaller/AppPaths.h"
#include "uninstaller/RelatedAppFilesScanner.h"

#include <QIcon>
#include <QPointer>

UninstallListModel::UninstallListModel(QObject* parent) : QAbstractTableModel(parent), catalogue_(new AppCatalogue(this))
{
    connect(catalogue_, &AppCatalogue::applicationsFound, this, &UninstallListModel::appendFound);
    connect(catalogue_, &AppCatalogue::scanFinished, this, [this] {
        isScan_ = false;
        tickedBeforeWalk_.clear();
        emit selectionStateChanged();
        emit scanFinished();
    });
    // An application installed or removed elsewhere shows without a
    // refresh; what was ticked and is still there stays ticked.
    connect(catalogue_, &AppCatalogue::changedOnDisk, this, [this] {
        if (isScan_)
            return;
        // Collected before begimScanFile, which empties the ticks. Paths are kept because
        // appendFound matches the incoming records by path.
        QSet<QString> ticked;
        for (const AppItemRef& item : std::as_const(uninsatllAppArr_))
            ticked.insert(item->path);
        begimScanFile(searchPaths_);
        tickedBeforeWalk_ = ticked;
    });
}

UninstallListModel::~UninstallListModel() = default;

QString UninstallListModel::columnIdentifier(int column)
{
    switch (column) {
    case CheckColumn:
        return QStringLiteral("CheckBox");
    case NameColumn:
        return QStringLiteral("appname");
    case SizeColumn:
        return QStringLiteral("Size");
    default:
        return {};
    }
}

QString UninstallListModel::listName(const QString& name)
{
    QString listed = name;
    return listed.remove(QStringLiteral(".app"));
}

int UninstallListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows, so a valid parent gets none.
    return parent.isValid() ? 0 : int(showListArr_.size());
}

int UninstallListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

bool UninstallListModel::isTicked(const AppItemRef& item) const
{
    return uninsatllAppArr_.contains(item);
}

QVariant UninstallListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= showListArr_.size())
        return {};
    const AppItemRef& item = showListArr_.at(index.row());
    if (role == ColumnIdentifierRole)
        return columnIdentifier(index.column());
    if (role == PathRole)
        return item->path;
    switch (index.column()) {
    case CheckColumn:
        if (role == Qt::CheckStateRole)
            return isTicked(item) ? Qt::Checked : Qt::Unchecked;
        if (role == ImageNameRole)
            return isTicked(item) ? QStringLiteral("option_yes") : QStringLiteral("option_no");
        break;
    case NameColumn:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return listName(item->name);
        if (role == Qt::DecorationRole)
            return item->image;
        break;
    case SizeColumn:
        if (role == Qt::DisplayRole) {
            // The first request starts the measurement and returns the size text as it stands; the
            // dataChanged sent later makes the view ask again.
            if (!item->bIsGetSize)
                measure(item);
            return item->size;
        }
        break;
    default:
        break;
    }
    return {};
}

void UninstallListModel::measure(const AppItemRef& item) const
{
    // Set before the work is queued, so repaints in the meantime do not queue the same measurement
    // again.
    item->bIsGetSize = true;
    QPointer<const UninstallListModel> self(this);
    const QString path = item->path;
    Dispatch::global([self, item, path] {
        const QString size = RelatedAppFilesScanner::getFileSizeItem(path);
        Dispatch::main([self, item, size] {
            item->size = size;
            // The model may be gone when the worker is done; the record still gets its size.
            if (!self)
                return;
            auto* model = const_cast<UninstallListModel*>(self.data());
            // The row is looked up now because a search or a new walk may have moved or dropped
            // it; -1 means it is not shown and no signal is due.
            const qsizetype row = model->showListArr_.indexOf(item);
            if (row >= 0)
                emit model->dataChanged(model->index(int(row), SizeColumn), model->index(int(row), SizeColumn), {Qt::DisplayRole});
        });
    });
}

bool UninstallListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Q_UNUSED(value);
    if (role != Qt::CheckStateRole || index.column() != CheckColumn || isScan_)
        return false;
    // A toggle whatever value was passed: Qt::Checked on a ticked row unticks it.
    clickButtonAction(index.row());
    return true;
}

Qt::ItemFlags UninstallListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without Qt::ItemIsUserCheckable, Qt's standard delegates do not flip the box on a click
    // themselves.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant UninstallListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == ColumnIdentifierRole)
        return columnIdentifier(section);
    return {};
}

void UninstallListModel::begimScanFile()
{
    begimScanFile(PublicUtilities::applicationPaths());
}

void UninstallListModel::begimScanFile(const QStringList& searchPaths)
{
    // Remembered so that a refresh or a change on disk walks the same folders.
    searchPaths_ = searchPaths;
    uninsatllAppArr_.clear();
    allApplications_.clear();
    resetRows({});
    // Raised before the signal and the walk, so that slots already see a walk in progress.
    isScan_ = true;
    emit selectionStateChanged();
    catalogue_->begimScanFile(searchPaths_);
    catalogue_->followChanges(searchPaths_);
}

void UninstallListModel::appendFound(const QList<AppItemRef>& records)
{
    QList<AppItemRef> kept;
    for (const AppItemRef& record : records) {
        if (!record->isSystemApp)
            kept << record;
    }
    // A batch of system applications alone ends here; beginInsertRows must not get a range whose
    // last row lies before its first.
    if (kept.isEmpty())
        return;
    for (const AppItemRef& record : std::as_const(kept)) {
        if (tickedBeforeWalk_.contains(record->path))
            uninsatllAppArr_ << record;
    }
    allApplications_ << kept;
    // New applications are shown whatever the search text says.
    beginInsertRows({}, int(showListArr_.size()), int(showListArr_.size() + kept.size() - 1));
    // The announced range is inclusive: 3 records on top of 10 rows fill rows 10 to 12.
    showListArr_ << kept;
    endInsertRows();
    emit selectionStateChanged();
}

void UninstallListModel::resetRows(const QList<AppItemRef>& rows)
{
    beginResetModel();
    showListArr_ = rows;
    endResetModel();
}

void UninstallListModel::searchBarAction(const QString& text)
{
    searchText_ = text;
    const QString wanted = text.toLower();
    QList<AppItemRef> rows;
    for (const AppItemRef& item : std::as_const(allApplications_)) {
        if (wanted.isEmpty() || item->name.toLower().contains(wanted))
            rows << item;
    }
    // Ticks are left alone: an application the search hides stays ticked.
    resetRows(rows);
    emit selectionStateChanged();
}

void UninstallListModel::clickButtonAction(int row)
{
    if (isScan_ || row < 0 || row >= showListArr_.size())
        return;
    const AppItemRef& item = showListArr_.at(row);
    // removeOne is false when the record was not ticked; appending then keeps the ticks in the
    // order given.
    if (!uninsatllAppArr_.removeOne(item))
        uninsatllAppArr_ << item;
    emit dataChanged(index(row, CheckColumn), index(row, CheckColumn));
    emit selectionStateChanged();
}

void UninstallListModel::selectAllButtonAction()
{
    if (uninsatllAppArr_.size() == showListArr_.size())
        uninsatllAppArr_.clear();
    else
        uninsatllAppArr_ = showListArr_;
    if (!showListArr_.isEmpty())
        emit dataChanged(index(0, CheckColumn), index(int(showListArr_.size()) - 1, CheckColumn));
    emit selectionStateChanged();
}

QList<AppItemRef> UninstallListModel::uninstallAppButtonAction() const
{
    if (isScan_)
        return {};
    return uninsatllAppArr_;
}

void UninstallListModel::completeCleanRelatedFiles(const QSet<QString>& removedPaths)
{
    // Runs before the ticks are cleared, since only ticked records are compared with the removed
    // paths.
    for (const AppItemRef& item : std::as_const(uninsatllAppArr_)) {
        if (removedPaths.contains(item->path))
            allApplications_.removeOne(item);
    }
    uninsatllAppArr_.clear();
    resetRows(allApplications_);
    emit selectionStateChanged();
}

void UninstallListModel::refButtonAction()
{
    begimScanFile(searchPaths_.isEmpty() ? PublicUtilities::applicationPaths() : searchPaths_);
}

AttributedString UninstallListModel::countLine() const
{
    const int n = int(uninsatllAppArr_.size());
    const int m = int(showListArr_.size());
    AttributedString text;
    if (n == 0) {
        text.string = tr("总共: %n 项", nullptr, int(m));
        return text;
    }
    const QString number = QString::number(n);
    text.string = tr("选择了: %1/%2 项").arg(number).arg(m);
    // The untranslated prefix has no digits, so the first match is n itself: for 3 of 12 the text
    // is "选择了: 3/12 项" and the bold run starts at 5 with length 1.
    text.addRun(text.string.indexOf(number), number.size(), std::nullopt, Typefaces::bold(13));
    return text;
}

QString UninstallListModel::selectAllImage() const
{
    const qsizetype n = uninsatllAppArr_.size();
    if (n == 0)
        return QStringLiteral("option_no");
    // With 5 rows shown, 2 ticks give option_a and 5 give option_yes.
    return n < showListArr_.size() ? QStringLiteral("option_a") : QStringLiteral("option_yes");
}

/*
 * Presents search results as a tree of two levels, a row per application with the application and
 * its related items beneath, and removes what is ticked. searchRelatedFiles works on a queue and
 * posts each group to the main thread, where appendGroup adds it. Ticks live apart from the rows
 * in selectDeletePath_, which startRemoval hands to the executor; removalFinished pairs the
 * outcomes with the items by position. The rows stay after a run until uninstallEnd clears them
 * together with the ticks.
 */
#include "uninstaller/RelatedFilesModel.h"

#include "base/Dispatch.h"
#include "base/format/Format.h"
#include "uninstaller/AppCatalogue.h"
#include "uninstaller/AppPaths.h"
#include "uninstaller/RelatedAppFilesScanner.h"
#include "uninstaller/RunningApplications.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

// Top-level rows carry no group number; a child carries its group's plus one.
constexpr quintptr kTopLevel = 0;

} // namespace

// alive_ serves the search's thread, which holds a weak pointer that expires with the model; the
// QPointer beside it is read only on the main thread.
RelatedFilesModel::RelatedFilesModel(QObject* parent)
    : QAbstractItemModel(parent), alive_(std::make_shared<bool>(true))
{
}

RelatedFilesModel::~RelatedFilesModel() = default;

// The second item of the third group gets row 1 and id 3, from which parent() finds row 2 again.
// As a child's id fixes its group's row, groups may only be appended or cleared together; one
// inserted in front would leave the ids of existing child indexes a group off.
QModelIndex RelatedFilesModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= ColumnCount || row < 0)
        return {};
    if (!parent.isValid())
        return row < allRelaltedFiles_.size() ? createIndex(row, column, kTopLevel) : QModelIndex();
    if (parent.internalId() != kTopLevel || parent.row() >= allRelaltedFiles_.size())
        return {};
    if (row >= allRelaltedFiles_.at(parent.row()).size())
        return {};
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex RelatedFilesModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == kTopLevel)
        return {};
    return createIndex(int(child.internalId() - 1), 0, kTopLevel);
}

// Only column 0 of a group's row has children, so a caller with an index in another column must
// move to column 0 first.
int RelatedFilesModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(allRelaltedFiles_.size());
    if (parent.internalId() != kTopLevel || parent.column() != 0 || parent.row() >= allRelaltedFiles_.size())
        return 0;
    return int(allRelaltedFiles_.at(parent.row()).size());
}

int RelatedFilesModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

// Null for a group's row. The pointer leads into the model's own list and must not be kept across
// a change to it.
const AppItemRef* RelatedFilesModel::itemAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() == kTopLevel)
        return nullptr;
    const qsizetype group = qsizetype(index.internalId() - 1);
    if (group >= allRelaltedFiles_.size() || index.row() >= allRelaltedFiles_.at(group).size())
        return nullptr;
    return &allRelaltedFiles_.at(group).at(index.row());
}

// Of three items, none ticked gives "option_no", one or two "option_a" and three "option_yes". A
// group out of range counts as empty and gives "option_no".
QString RelatedFilesModel::groupCheckImage(int group) const
{
    const QList<AppItemRef>& items = allRelaltedFiles_.value(group);
    qsizetype ticked = 0;
    for (const AppItemRef& item : items)
        ticked += isTicked(item) ? 1 : 0;
    if (items.isEmpty() || ticked == 0)
        return QStringLiteral("option_no");
    return ticked == items.size() ? QStringLiteral("option_yes") : QStringLiteral("option_a");
}

quint64 RelatedFilesModel::totalOfSizes(const QList<AppItemRef>& items)
{
    quint64 total = 0;
    for (const AppItemRef& item : items)
        total += item->bytes;
    return total;
}

QVariant RelatedFilesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    static const char* const identifiers[] = {"CheckBox", "Name", "Size"};
    if (role == ColumnIdentifierRole)
        return QString::fromLatin1(identifiers[index.column()]);
    const AppItemRef* item = itemAt(index);
    const bool group = index.internalId() == kTopLevel;
    if (group && index.row() >= allRelaltedFiles_.size())
        return {};
    // A named empty list lets members refer to a list in both cases without a copy. A group's row
    // shows its first item, the application.
    const QList<AppItemRef> empty;
    const QList<AppItemRef>& members = group ? allRelaltedFiles_.at(index.row()) : empty;
    const AppItemRef shown = group ? members.value(0) : (item ? *item : AppItemRef());
    if (!shown)
        return {};
    if (role == PathRole)
        return shown->path;
    switch (index.column()) {
    case CheckColumn:
        if (role == ImageNameRole)
            return group ? groupCheckImage(index.row()) : (isTicked(shown) ? QStringLiteral("option_yes") : QStringLiteral("option_no"));
        break;
    case NameColumn:
        if (role == Qt::DisplayRole) {
            const QString name = shown->running.isEmpty() ? shown->name : tr("%1（正在运行）").arg(shown->name);
            if (group)
                return name;
            // Several folders may hold an entry of the same name, and an
            // application's own name may say little of where it is: say which.
            QString folder = QFileInfo(shown->path).path();
            const QString home = QDir::homePath();
            // The slash keeps to whole components: with the home "/home/u", "/home/u/.config"
            // becomes "~/.config" and "/home/u2" stays as it is.
            if (folder == home || folder.startsWith(home + QLatin1Char('/')))
                folder.replace(0, home.size(), QStringLiteral("~"));
            return QStringLiteral("%1  ·  %2").arg(name, folder);
        }
        if (role == Qt::ToolTipRole)
            return shown->path;
        if (role == Qt::DecorationRole)
            return shown->image;
        break;
    case SizeColumn:
        if (role == Qt::DisplayRole)
            return group ? PublicUtilities::convertVolSpace(totalOfSizes(members)) : shown->size;
        break;
    default:
        break;
    }
    return {};
}

// The value is ignored and each accepted call flips the tick, so setting the same state twice on
// an item undoes it. Refused during a run.
bool RelatedFilesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Q_UNUSED(value);
    if (role != Qt::CheckStateRole || index.column() != CheckColumn || running_)
        return false;
    selectRemoveLanguage(index);
    return true;
}

Qt::ItemFlags RelatedFilesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Sizes are shown greyed, as information only.
    if (index.column() == SizeColumn)
        return Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// The ticks are set before endInsertRows, since views may ask for the boxes as soon as they hear
// of the new rows.
void RelatedFilesModel::appendGroup(const QList<AppItemRef>& group)
{
    const int row = int(allRelaltedFiles_.size());
    beginInsertRows({}, row, row);
    allRelaltedFiles_ << group;
    for (const AppItemRef& item : group) {
        if (item->offeredTicked)
            selectDeletePath_ << item;
    }
    endInsertRows();
    emit tickStateChanged();
}

// The installed applications are scanned once for the whole search, and each group is posted as
// soon as it is complete. The worker stops between two applications when the model is gone; a
// block already posted then finds self null and does nothing.
void RelatedFilesModel::searchRelatedFiles(const QList<AppItemRef>& applications)
{
    searching_ = true;
    emit tickStateChanged();
    QPointer<RelatedFilesModel> self(this);
    std::weak_ptr<bool> alive = alive_;
    QList<AppItemRef> wanted;
    for (const AppItemRef& app : applications)
        wanted << app;
    Dispatch::queue(QStringLiteral("uninstaller")).async([self, alive, wanted] {
        // Whose a file is depends on every installed application, the
        // system's too, which the list does not show.
        const QList<AppItemRef> installed = AppCatalogue::scan(PublicUtilities::applicationPaths());
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            if (alive.expired())
                return;
            const QList<AppItemRef> group = RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*wanted.at(i), installed);
            markRunningApplications(group);
            const bool last = i + 1 == wanted.size();
            Dispatch::main([self, group, last] {
                if (!self)
                    return;
                self->appendGroup(group);
                if (last) {
                    self->searching_ = false;
                    emit self->tickStateChanged();
                    emit self->searchFinished();
                }
            });
        }
        // With nothing to search the loop posts no block, and searching_ would stay true.
        if (wanted.isEmpty()) {
            Dispatch::main([self] {
                if (!self)
                    return;
                self->searching_ = false;
                emit self->searchFinished();
            });
        }
    });
}

// Flips an item's tick, or a whole group's: with one of three ticked, the first call ticks the
// other two and the next unticks all three. The isTicked test keeps an item from entering
// selectDeletePath_ twice, which would have it counted and handed over twice.
void RelatedFilesModel::selectRemoveLanguage(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    if (index.internalId() == kTopLevel) {
        const QList<AppItemRef>& group = allRelaltedFiles_.value(index.row());
        const bool allTicked = groupCheckImage(index.row()) == QLatin1String("option_yes");
        for (const AppItemRef& item : group) {
            if (allTicked)
                selectDeletePath_.removeOne(item);
            else if (!isTicked(item))
                selectDeletePath_ << item;
        }
    } else if (const AppItemRef* item = itemAt(index)) {
        if (!selectDeletePath_.removeOne(*item))
            selectDeletePath_ << *item;
    }
    // The group's box follows its items' and the other way round.
    const QModelIndex groupIndex = index.internalId() == kTopLevel ? index : parent(index);
    emit dataChanged(this->index(groupIndex.row(), CheckColumn), this->index(groupIndex.row(), CheckColumn));
    const int children = rowCount(groupIndex.siblingAtColumn(0));
    if (children > 0)
        emit dataChanged(this->index(0, CheckColumn, groupIndex.siblingAtColumn(0)),
                         this->index(children - 1, CheckColumn, groupIndex.siblingAtColumn(0)));
    emit tickStateChanged();
}

// False when nothing is ticked or a run is on. running_ must be set before the executor starts,
// because the progress and finish slots ignore signals without it. removedItems_ keeps the order
// handed over, even if ticks change meanwhile.
bool RelatedFilesModel::startRemoval()
{
    if (selectDeletePath_.isEmpty() || running_)
        return false;
    running_ = true;
    deleteCount_ = 0;
    totalSize_ = 0;
    allSelectCount_ = int(selectDeletePath_.size());
    removedPaths_.clear();
    removedApplications_.clear();
    failedItems_.clear();
    removedItems_ = selectDeletePath_;
    // The run starts first: showing its progress may wait in a modal loop.
    // Made at the first run, so opening a review reads no folders for its scope.
    if (!deleteExecutor_) {
        // Kept for later runs, so the signals are connected once and not handled twice. As its
        // parent, the model deletes it.
        deleteExecutor_ = new AsMDeleteExecutor(RemovalScope::current(), &TreeRemoval::removeEntry, this);
        connect(deleteExecutor_, &Operation::progress, this, &RelatedFilesModel::removalProgressed);
        connect(deleteExecutor_, &Operation::finished, this, &RelatedFilesModel::removalFinished);
    }
    deleteExecutor_->executeDelete(selectDeletePath_);
    emit runStarted(allSelectCount_);
    return true;
}

// Two of three gives 66; 100 is sent by removalFinished alone. Asking for done below total also
// keeps a total of zero out of the division.
void RelatedFilesModel::removalProgressed(int done, int total, const QString& path)
{
    // The end is told by removalFinished, with every item's outcome.
    if (running_ && done < total)
        emit progressChanged(done * 100 / total, path);
}

// The executor reports in the order it was given, so outcome i belongs to item i. With three items
// and one failure, deleteCount_ ends at 3, failedItems_ holds one, and totalSize_ sums the bytes
// the run reported for the other two. running_ is cleared before the signals go out, so a receiver
// can already change ticks through setData.
void RelatedFilesModel::removalFinished(const OperationOutcome& outcome)
{
    if (!running_)
        return;
    running_ = false;
    for (qsizetype i = 0; i < outcome.items.size() && i < removedItems_.size(); ++i) {
        const AppItemRef& item = removedItems_.at(i);
        const ItemOutcome& result = outcome.items.at(i);
        ++deleteCount_;
        if (result.done) {
            totalSize_ += result.bytes;
            removedPaths_.insert(item->path);
            if (item->isApplication)
                removedApplications_ << item->name;
        } else {
            failedItems_.append({item, result.reason});
        }
    }
    removedItems_.clear();
    emit runCompleted(completionMessage(removedApplications_, totalSize_, failedItems_));
    emit progressChanged(100, outcome.items.isEmpty() ? QString() : outcome.items.last().item);
}

// Goes by the running mark on each record and does not ask the system again, so an application
// started since it was marked is missing.
QList<AppItemRef> RelatedFilesModel::runningApplications() const
{
    QList<AppItemRef> running;
    for (const AppItemRef& item : selectDeletePath_) {
        if (item->isApplication && !item->running.isEmpty())
            running << item;
    }
    return running;
}

// Both lists go together: ticks left behind would have no row, yet startRemoval would still take
// them.
void RelatedFilesModel::uninstallEnd()
{
    beginResetModel();
    allRelaltedFiles_.clear();
    selectDeletePath_.clear();
    endResetModel();
    emit tickStateChanged();
}

// When no application went, the text tells only of files and freed space. Failures follow, a line
// each with path and reason.
QString RelatedFilesModel::completionMessage(const QStringList& removedApplications, quint64 freedBytes,
                                             const QList<QPair<AppItemRef, QString>>& failed)
{
    const QString freed = PublicUtilities::convertVolSpace(freedBytes);
    QString message;
    if (!removedApplications.isEmpty()) {
        QStringList quoted;
        for (const QString& name : removedApplications)
            quoted << QStringLiteral("“%1”").arg(name);
        // Both values go in through one arg() call, so a "%2" within an application's name is not
        // taken for a place to fill.
        message = tr("已卸载%1，释放%2磁盘空间。").arg(quoted.join(tr("、")), freed);
    } else {
        message = tr("没有卸载任何应用程序，移除所选文件释放了%1磁盘空间。").arg(freed);
    }
    if (failed.isEmpty())
        return message;
    QStringList lines{message, tr("有 %n 项未能移除：", nullptr, int(failed.size()))};
    for (const auto& [item, why] : failed)
        lines << tr("%1：%2").arg(item->path, why);
    return lines.join(QLatin1Char('\n'));
}

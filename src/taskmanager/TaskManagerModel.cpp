/*
 * Presents the task manager's records as a two-column table without storing rows of its own: each
 * query reads the source's current list. The source's signals around a replacement become a model
 * reset, and a tick becomes a change of one cell. Edits travel the other way, through setData to
 * the source, whose signal then updates the views. Once the source is gone the table is empty.
 */
#include "taskmanager/TaskManagerModel.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "taskmanager/TaskManager.h"

TaskManagerModel::TaskManagerModel(TaskManager* source, QObject* parent) : QAbstractTableModel(parent), source_(source)
{
    connect(source, &TaskManager::applicationsAboutToBeReplaced, this, &TaskManagerModel::beginResetModel);
    connect(source, &TaskManager::applicationsReplaced, this, &TaskManagerModel::endResetModel);
    connect(source, &TaskManager::applicationTicked, this, [this](int row) {
        emit dataChanged(index(row, CheckColumn), index(row, CheckColumn));
    });
    // QPointer is already null when destroyed is emitted, so this reset makes views drop their
    // rows and find a row count of 0.
    connect(source, &QObject::destroyed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

QString TaskManagerModel::columnIdentifier(int column)
{
    switch (column) {
    case CheckColumn:
        return QStringLiteral("ChcekBox");
    case NameColumn:
        return QStringLiteral("Name");
    default:
        return {};
    }
}

int TaskManagerModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent gives 0, as table models must.
    if (parent.isValid() || !source_)
        return 0;
    return int(source_->allApplications().size());
}

int TaskManagerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TaskManagerModel::data(const QModelIndex& index, int role) const
{
    // A valid index has no negative row, so only the upper bound needs checking, against an index
    // kept from a longer list.
    if (!source_ || !index.isValid() || index.row() >= source_->allApplications().size())
        return {};
    const TaskManagerInfo& record = *source_->allApplications().at(index.row());
    // These two roles are answered before the columns part, so either cell of a row gives them.
    if (role == ColumnIdentifierRole)
        return columnIdentifier(index.column());
    if (role == PidRole)
        return record.pID;
    if (index.column() == CheckColumn) {
        const QString image = record.bIsSelected ? QStringLiteral("option_yes") : QStringLiteral("option_no");
        switch (role) {
        case Qt::CheckStateRole:
            return record.bIsSelected ? Qt::Checked : Qt::Unchecked;
        case ImageNameRole:
            return image;
        case Qt::DecorationRole:
            return Platform::current().bundle().imageNamed(image).icon();
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
        return TaskManager::listName(record.name);
    case Qt::ToolTipRole: {
        // Rows of one name differ only in their process.
        const QString name = TaskManager::listName(record.name);
        // Compares names as listed, so "Editor" and "Editor.app" count as the same and both
        // tooltips gain the pid line. The record skips itself by address.
        for (const auto& other : source_->allApplications()) {
            if (other.get() != &record && TaskManager::listName(other->name) == name)
                return name + QLatin1Char('\n') + TaskManager::processDescription(record);
        }
        return name;
    }
    case Qt::DecorationRole:
        return record.image;
    default:
        return {};
    }
}

// Turns a wanted state into a toggle: asking for Checked on a ticked row changes nothing and still
// returns true. Any state but Checked counts as unticked.
bool TaskManagerModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!source_ || !index.isValid() || index.column() != CheckColumn || role != Qt::CheckStateRole)
        return false;
    const bool wanted = value.value<Qt::CheckState>() == Qt::Checked;
    // value() yields a null pointer for a row out of range, which makes the at() below valid.
    if (source_->allApplications().value(index.row()) == nullptr)
        return false;
    if (source_->allApplications().at(index.row())->bIsSelected != wanted)
        source_->changeCloseButtonState(index.row());
    return true;
}

Qt::ItemFlags TaskManagerModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == CheckColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

// Rows and other roles get the base class's headers, which are section numbers for display.
QVariant TaskManagerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == ColumnIdentifierRole)
        return columnIdentifier(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

/*
 * Presents a tree of nodes to Qt's item views, with each index carrying its node as the internal
 * pointer and a null node standing for the root level. Row queries go through listBelow, which
 * picks the list, and shownBelow, which limits it to the rows fetched so far; fetchMore raises
 * that limit. Nothing here watches the lists, so whoever changes them has to call reload() or
 * setRootList() for the views to follow.
 */
#include "cleanup/FileTreeModel.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "base/format/Format.h"

#include <QColor>
#include <QFileIconProvider>

#include <algorithm>

namespace {

// Lets listBelow return a reference even where there is no list to show.
const FileNodeList kNone;

bool isBundle(const FileNode& node)
{
    // nativeName() returns a temporary, which this const reference keeps alive to the end of the
    // function. The suffix test is case-sensitive and does not ask whether the node is a folder.
    const QByteArray& name = node.nativeName();
    return name.endsWith(".app") || name.endsWith(".framework");
}

} // namespace

FileTreeModel::FileTreeModel(QObject* parent) : QAbstractItemModel(parent)
{
    // Kind icons, not per-file ones: asking the desktop for each of a
    // hundred thousand rows would stall the window.
    QFileIconProvider provider;
    folderIcon_ = provider.icon(QFileIconProvider::Folder);
    fileIcon_ = provider.icon(QFileIconProvider::File);
}

void FileTreeModel::setRootList(const FileNodeList* roots)
{
    beginResetModel();
    roots_ = roots;
    // The counts are keyed by node address, and the roots' own count by null, so counts from the
    // old tree must not be applied to the new one.
    shown_.clear();
    endResetModel();
}

// Unlike setRootList, this keeps shown_: a list already fetched to 2000 rows still offers up to
// 2000 after the reset.
void FileTreeModel::reload()
{
    beginResetModel();
    endResetModel();
}

// Takes only indexes made by this model, since the internal pointer is cast without a check. An
// index from a proxy model has to be mapped to its source first.
FileNode* FileTreeModel::nodeAt(const QModelIndex& index)
{
    return index.isValid() ? static_cast<FileNode*>(index.internalPointer()) : nullptr;
}

const FileNodeList& FileTreeModel::listBelow(const FileNode* node) const
{
    if (!node)
        return roots_ ? *roots_ : kNone;
    return isBundle(*node) ? kNone : node->children();
}

int FileTreeModel::shownBelow(const FileNode* node) const
{
    const int listed = int(listBelow(node).size());
    // A list with no entry in shown_ counts as having one chunk fetched. The minimum keeps the row
    // count within a list that has become shorter since.
    return std::min(listed, shown_.value(node, kChunk));
}

// Searches the father's fetched rows one by one, as a node does not store its row. A node further
// down the list, or inside a bundle, gets an invalid index.
QModelIndex FileTreeModel::indexOf(const FileNode* node, int column) const
{
    if (!node)
        return {};
    const FileNodeList& list = listBelow(node->father());
    const int rows = shownBelow(node->father());
    for (int row = 0; row < rows; ++row) {
        if (list.at(row) == node)
            return createIndex(row, column, const_cast<FileNode*>(node));
    }
    return {};
}

QString FileTreeModel::checkImageName(const FileNode& node)
{
    if (node.isSystemFile())
        return {};
    switch (node.state) {
    case 1:
        return QStringLiteral("option_yes");
    case 2:
        return QStringLiteral("option_a");
    default:
        return QStringLiteral("option_no");
    }
}

QModelIndex FileTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const FileNode* node = nodeAt(parent);
    // The limit is the rows fetched, not the length of the list, and it must be tested before
    // at(), which checks no bounds.
    if (row < 0 || row >= shownBelow(node) || column < 0 || column >= ColumnCount)
        return {};
    return createIndex(row, column, listBelow(node).at(row));
}

QModelIndex FileTreeModel::parent(const QModelIndex& child) const
{
    const FileNode* node = nodeAt(child);
    // A first-level node has no father, so indexOf gets null and returns the invalid index that Qt
    // reads as the top level.
    return node ? indexOf(node->father()) : QModelIndex();
}

int FileTreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 has children; canFetchMore follows the same rule.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return shownBelow(nodeAt(parent));
}

bool FileTreeModel::canFetchMore(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return false;
    const FileNode* node = nodeAt(parent);
    return shownBelow(node) < listBelow(node).size();
}

void FileTreeModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const FileNode* node = nodeAt(parent);
    const int shown = shownBelow(node);
    // With 2500 entries, the first call has 1000 shown and adds rows 1000 to 1999; the second adds
    // the last 500, rows 2000 to 2499.
    const int more = std::min<int>(kChunk, int(listBelow(node).size()) - shown);
    beginInsertRows(parent, shown, shown + more - 1);
    // Has to happen between the begin and end calls, because rowCount reads this value and must
    // change only inside that bracket.
    shown_.insert(node, shown + more);
    endInsertRows();
}

int FileTreeModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant FileTreeModel::data(const QModelIndex& index, int role) const
{
    const FileNode* node = nodeAt(index);
    if (!node)
        return {};
    switch (index.column()) {
    case CheckBox:
        if (role == Qt::DecorationRole) {
            const QString image = checkImageName(*node);
            // A protected path has no image name, so its row shows no tick box at all.
            return image.isEmpty() ? QVariant() : QVariant(Platform::current().bundle().imageNamed(image).icon());
        }
        break;
    case Name:
        if (role == Qt::DisplayRole)
            return node->displayName();
        if (role == Qt::DecorationRole)
            return node->isDirectory() ? folderIcon_ : fileIcon_;
        if (role == Qt::ForegroundRole && node->removeFailed)
            return QColor(220, 60, 60);
        if (role == Qt::ToolTipRole)
            return node->removeFailed ? node->path() + tr("\n未能移除") : node->path();
        break;
    case Size:
        if (role == Qt::DisplayRole)
            return PublicUtilities::longlongDiskSize(qint64(node->size));
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case OpenFinder:
        if (role == Qt::DecorationRole)
            return Platform::current().bundle().imageNamed(QStringLiteral("ic_open")).icon();
        if (role == Qt::ToolTipRole)
            return tr("在文件管理器中显示");
        break;
    default:
        break;
    }
    return {};
}

QVariant FileTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Name:
        return tr("名称");
    case Size:
        return tr("大小");
    default:
        return {};
    }
}

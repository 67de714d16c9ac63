#pragma once

#include "cleanup/FileNode.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>

// The cleanup tree for an outline view: columns "CheckBox", "Name", "Size"
// and "OpenFinder" over a root list it does not own. Bundles (".app",
// ".framework") show as single rows. reload() redraws it whole. A list
// shows its largest rows first and more as the view scrolls to them, a
// chunk at a time: a folder of a million entries costs the window what the
// rows it has shown cost, not the million.
class FileTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { CheckBox, Name, Size, OpenFinder, ColumnCount };

    explicit FileTreeModel(QObject* parent = nullptr);

    void setRootList(const FileNodeList* roots);
    void reload();
    static FileNode* nodeAt(const QModelIndex& index);
    QModelIndex indexOf(const FileNode* node, int column = 0) const;
    // The name of the tick image a node shows; empty for a protected path.
    static QString checkImageName(const FileNode& node);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static constexpr int kChunk = 1000;

private:
    const FileNodeList& listBelow(const FileNode* node) const;
    // How many rows of the list below node the view has asked for.
    int shownBelow(const FileNode* node) const;

    const FileNodeList* roots_ = nullptr;
    // Beyond the first chunk; by the node whose list it is (none: the roots).
    QHash<const FileNode*, int> shown_;
    QIcon folderIcon_;
    QIcon fileIcon_;
};

#pragma once

#include "cleanup/FileNode.h"

#include <QAbstractItemModel>
#include <QIcon>

// The cleanup tree for an outline view: columns "CheckBox", "Name", "Size"
// and "OpenFinder" over a root list it does not own. Bundles (".app",
// ".framework") show as single rows. reload() redraws it whole.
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
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const FileNodeList& listBelow(const FileNode* node) const;

    const FileNodeList* roots_ = nullptr;
    QIcon folderIcon_;
    QIcon fileIcon_;
};

#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QPointer>

class StartupItems;

// The startup items for an item view: column "Name" (icon and name, an
// entry that no longer resolves greyed and marked "（已失效）") and column
// "Remove" (the "移除" link). Every change of the rows resets the model.
class StartupItemsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn = 0, RemoveColumn = 1, ColumnCount };
    enum Role {
        // The column's identifier, on every cell and header.
        ColumnIdentifierRole = Qt::UserRole + 1,
        PathRole,
        ResolvableRole,
    };

    explicit StartupItemsModel(StartupItems* source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString columnIdentifier(int column);
    static QString removeTitle() { return tr("移除"); }

private:
    QIcon iconFor(const QString& name) const;

    QPointer<StartupItems> source_;
    mutable QHash<QString, QIcon> icons_;
};

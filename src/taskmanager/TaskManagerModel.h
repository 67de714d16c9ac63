#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class TaskManager;

// The task manager's list for an item view: column 0 is the tick
// ("ChcekBox": check state and the "option_yes"/"option_no" image), column 1
// the application ("Name": the listed name and its icon). Ticking through
// setData goes to TaskManager::changeCloseButtonState. A rebuild resets the
// model; a tick changes one row.
class TaskManagerModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CheckColumn = 0, NameColumn = 1, ColumnCount };
    enum Role {
        // The column's identifier, on every cell and header.
        ColumnIdentifierRole = Qt::UserRole + 1,
        // The tick image's name on column 0.
        ImageNameRole,
        PidRole,
    };

    explicit TaskManagerModel(TaskManager* source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString columnIdentifier(int column);

private:
    QPointer<TaskManager> source_;
};

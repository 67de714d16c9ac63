#pragma once

#include "uninstaller/AMAppItem.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

class AppCatalogue;

// Every installed application, system ones included, sorted by name (a
// plain comparison, so capitals come first) and filtered by the search
// text once the walk is over. Main thread only.
class ApplicationsListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn = 0, OpenColumn, ColumnCount };
    enum Role { ColumnIdentifierRole = Qt::UserRole + 1, ImageNameRole, PathRole };

    explicit ApplicationsListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void getApplications();
    void getApplications(const QStringList& searchPaths);
    bool isScanning() const { return scanning_; }
    void searchBarAction(const QString& text);

    const QList<AppItemRef>& allApplications() const { return allApplications_; }
    const QList<AppItemRef>& oldAllApplications() const { return oldAllApplications_; }
    AppItemRef record(int row) const { return allApplications_.value(row); }

    // Starts the application on the workspace's queue.
    static void openApplication(const AppItemRef& record);

signals:
    // The search may be used once this is false.
    void scanningChanged(bool scanning);

private:
    void appendFound(const QList<AppItemRef>& records);

    AppCatalogue* catalogue_;
    QStringList searchPaths_;
    QString searchText_;
    QList<AppItemRef> allApplications_;
    QList<AppItemRef> oldAllApplications_;
    bool scanning_ = false;
};

#pragma once

#include "base/format/AttributedString.h"
#include "uninstaller/AMAppItem.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QStringList>

class AppCatalogue;

// The uninstaller's list without the widgets: the non-system applications
// (allApplications), the rows the search leaves (showListArr), the ticks in
// the order given (uninsatllAppArr), the count line and the select-all
// image. Sizes are measured on a worker the first time a row's size is
// asked for. Main thread only.
class UninstallListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CheckColumn = 0, NameColumn, SizeColumn, ColumnCount };
    enum Role { ColumnIdentifierRole = Qt::UserRole + 1, ImageNameRole, PathRole };

    explicit UninstallListModel(QObject* parent = nullptr);
    ~UninstallListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Walks the search folders on a worker; rows arrive as they are found.
    void begimScanFile();
    void begimScanFile(const QStringList& searchPaths);
    bool isScan() const { return isScan_; }

    void searchBarAction(const QString& text);
    QString searchText() const { return searchText_; }
    // A row's tick; ignored while the walk runs.
    void clickButtonAction(int row);
    void selectAllButtonAction();
    // The ticked records for the review, or none while the walk runs.
    QList<AppItemRef> uninstallAppButtonAction() const;
    // After a removal run: the applications that were removed leave the
    // catalogue, the others stay; the ticks are cleared and every remaining
    // application is shown.
    void completeCleanRelatedFiles(const QSet<QString>& removedPaths);
    // Empties everything and walks the folders again.
    void refButtonAction();

    const QList<AppItemRef>& allApplications() const { return allApplications_; }
    const QList<AppItemRef>& showListArr() const { return showListArr_; }
    const QList<AppItemRef>& uninsatllAppArr() const { return uninsatllAppArr_; }
    bool isTicked(const AppItemRef& item) const;

    // "选择了: n/m 项" (n in bold) while anything is ticked, else "总共: m 项".
    AttributedString countLine() const;
    QString selectAllImage() const;
    bool uninstallEnabled() const { return !uninsatllAppArr_.isEmpty(); }

    static QString columnIdentifier(int column);
    // The name as listed: every ".app" removed.
    static QString listName(const QString& name);

signals:
    // After every change of rows or ticks: refresh the count line, the
    // select-all image and the uninstall button.
    void selectionStateChanged();
    void scanFinished();

private:
    void appendFound(const QList<AppItemRef>& records);
    void measure(const AppItemRef& item) const;
    void resetRows(const QList<AppItemRef>& rows);

    AppCatalogue* catalogue_;
    QStringList searchPaths_;
    QList<AppItemRef> allApplications_;
    QList<AppItemRef> showListArr_;
    QList<AppItemRef> uninsatllAppArr_;
    QString searchText_;
    bool isScan_ = false;
    // Paths ticked when a change on disk started the walk again.
    QSet<QString> tickedBeforeWalk_;
};

#pragma once

#include "uninstaller/AMAppItem.h"
#include "uninstaller/AsMDeleteExecutor.h"

#include <QAbstractItemModel>
#include <QList>
#include <QSet>
#include <QStringList>

#include <memory>

// The review of an uninstall request without the widgets: one group per
// application (the application first, then its related items), the ticked
// items (selectDeletePath, at first those offered ticked) and the removal
// run with its progress accounting. The related-files search and the
// removal run on the uninstaller's queue; every change comes back to the
// main thread.
class RelatedFilesModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { CheckColumn = 0, NameColumn, SizeColumn, ColumnCount };
    enum Role { ColumnIdentifierRole = Qt::UserRole + 1, ImageNameRole, PathRole };

    explicit RelatedFilesModel(QObject* parent = nullptr);
    ~RelatedFilesModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Looks for the applications' related files on a worker; the groups
    // arrive in the applications' order.
    void searchRelatedFiles(const QList<AppItemRef>& applications);
    bool isSearching() const { return searching_; }
    // Adds a group; the items offered ticked start ticked.
    void appendGroup(const QList<AppItemRef>& group);

    const QList<QList<AppItemRef>>& allRelaltedFiles() const { return allRelaltedFiles_; }
    const QList<AppItemRef>& selectDeletePath() const { return selectDeletePath_; }

    // A group's box ticks or unticks all of it; an item's box toggles it.
    void selectRemoveLanguage(const QModelIndex& index);
    QString groupCheckImage(int group) const;
    bool uninstallEnabled() const { return !searching_ && !selectDeletePath_.isEmpty(); }

    // Starts removing the ticked items; false when none is ticked.
    bool startRemoval();
    bool isRunning() const { return running_; }
    int allSelectCount() const { return allSelectCount_; }
    int deleteCount() const { return deleteCount_; }
    quint64 totalSize() const { return totalSize_; }
    // After the run: the paths removed, and the items that were not with why.
    const QSet<QString>& removedPaths() const { return removedPaths_; }
    const QList<QPair<AppItemRef, QString>>& failedItems() const { return failedItems_; }
    // The ticked applications that run now; they are ended before removal.
    QList<AppItemRef> runningApplications() const;
    // Empties the review once the user closed the completion message.
    void uninstallEnd();

    // The completion message: which applications went and how much was
    // freed, and each item that stayed with why.
    static QString completionMessage(const QStringList& removedApplications, quint64 freedBytes,
                                     const QList<QPair<AppItemRef, QString>>& failed);
    // The measured bytes of the items.
    static quint64 totalOfSizes(const QList<AppItemRef>& items);

signals:
    void tickStateChanged();
    void searchFinished();
    void runStarted(int allSelectCount);
    // Percentage done and the path of the item just finished.
    void progressChanged(int percent, const QString& path);
    void runCompleted(const QString& message);

private:
    bool isTicked(const AppItemRef& item) const { return selectDeletePath_.contains(item); }
    const AppItemRef* itemAt(const QModelIndex& index) const;
    void removalProgressed(int done, int total, const QString& path);
    void removalFinished(const OperationOutcome& outcome);

    QList<QList<AppItemRef>> allRelaltedFiles_;
    QList<AppItemRef> selectDeletePath_;
    AsMDeleteExecutor* deleteExecutor_ = nullptr;
    // The run's items in the order its outcome lists them.
    QList<AppItemRef> removedItems_;
    bool searching_ = false;
    bool running_ = false;
    int allSelectCount_ = 0;
    int deleteCount_ = 0;
    quint64 totalSize_ = 0;
    QSet<QString> removedPaths_;
    QStringList removedApplications_;
    QList<QPair<AppItemRef, QString>> failedItems_;
    std::shared_ptr<bool> alive_;
};

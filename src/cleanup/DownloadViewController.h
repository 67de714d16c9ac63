#pragma once

#include "cleanup/Controller.h"
#include "cleanup/FileTree.h"
#include "cleanup/ProgressViewController.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class DownloadViewController;
}
class ConfirmViewController;
class FileTreeModel;
class QDialog;
class QTimer;

// The Downloads dialog: scans a folder into a tree that grows live, with
// pause, stop and progress; ticks; moves the ticked entries to the Trash or
// deletes them, with a progress dialog. It shows what the controller tells
// it and forwards clicks.
class DownloadViewController : public QWidget {
    Q_OBJECT
public:
    // With a controller of its own, or one the caller keeps (tests).
    explicit DownloadViewController(QWidget* parent = nullptr);
    explicit DownloadViewController(Controller& controller, QWidget* parent = nullptr);
    ~DownloadViewController() override;

    // The pop-up window that shows it, closed by closeWindow.
    QPointer<QDialog> superDelegate;

    // The user's Downloads folder.
    static QString downloadsPath();

    void doScanWithPath(const QString& path);
    void pauseButtonAction();
    void stopScanButtonAction();
    void reScanButtonAction();
    void setAllSelectOrNoSelect();
    void moveFileToTarsh();
    void deleteFiles();
    void closeWindow();

    // What the controller tells.
    void reloadTreeList();
    void changeSelectAllButtonState(qint32 state);
    void changeRemoveProgressWithPoint(qint32 point, const QString& path);
    void removeFailedWithItems(const QList<QPair<QString, QString>>& stayed);
    void endProScan();
    // ProgressViewControllerDelegate
    void stopRemove();

    // For the shell, screenshots and tests.
    bool isScan() const { return isScan_; }
    bool isRemove() const { return isRemove_; }
    qint32 selectAllButSt() const { return selectAllButSt_; }
    FileNodeList& rootNodeArr() { return tree_.roots(); }
    FileTreeModel* model() const { return model_; }
    ProgressViewController* progressView() const { return progressView_; }
    // What the scan found so far (entries and bytes) and the folders it
    // could not read.
    QString summaryText() const;
    // A click on a node's tick box, as the tree forwards it.
    void clickCheckBox(FileNode* node);
    // How the question before a deletion for good is put (a modal dialog);
    // tests and screenshots answer it themselves.
    void setDeletionQuestion(std::function<bool(ConfirmViewController&)> ask) { askDeletion_ = std::move(ask); }

private:
    void endScanControls();
    void setTreeScanning(bool scanning);
    void restoreExpansion(const QModelIndex& parent);
    void startRemoval(Controller::Removal kind);
    void showSelectAll(qint32 state);
    void setRemovalButtonsEnabled(bool enabled);
    void progressTick();
    void showSummary();
    // Empties the tree; the nodes are freed on a worker.
    void letGoOfTree();

    DownloadViewController(std::unique_ptr<Controller> own, Controller* given, QWidget* parent);

    Ui::DownloadViewController* ui_;
    std::unique_ptr<Controller> ownController_;
    Controller& controller_;
    FileTreeModel* model_;
    FileTree tree_;
    bool isScan_ = false;
    bool isRemove_ = false;
    // From a scan's start to its end, paused or not.
    bool scanRunning_ = false;
    bool restoringExpansion_ = false;
    qint32 selectAllButSt_ = 0;
    QTimer* sortTimer_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    QPointer<ProgressViewController> progressView_;
    std::function<bool(ConfirmViewController&)> askDeletion_;
};

#pragma once

#include "cleanup/Controller.h"
#include "cleanup/ProgressViewController.h"

#include <QPointer>

#include <functional>
#include <QWidget>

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
class DownloadViewController : public QWidget, public ControllerDelegate, public ProgressViewControllerDelegate {
    Q_OBJECT
public:
    explicit DownloadViewController(Controller& controller = Controller::getController(), QWidget* parent = nullptr);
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

    // ControllerDelegate
    void reloadTreeList() override;
    void changeSelectAllButtonState(qint32 state) override;
    void changeRemoveProgressWithPoint(qint32 point, const QString& path) override;
    void removeFailedWithItems(const QList<QPair<QString, QString>>& stayed) override;
    void endProScan() override;
    // ProgressViewControllerDelegate
    void stopRemove() override;

    // For the shell, screenshots and tests.
    bool isScan() const { return isScan_; }
    bool isRemove() const { return isRemove_; }
    qint32 selectAllButSt() const { return selectAllButSt_; }
    FileNodeList& rootNodeArr() { return rootNodeArr_; }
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
    // The question for the ticked nodes: how many, how many bytes.
    static QString deletionMessage(qsizetype items, quint64 bytes);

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

    Ui::DownloadViewController* ui_;
    Controller& controller_;
    FileTreeModel* model_;
    FileNodeList rootNodeArr_;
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

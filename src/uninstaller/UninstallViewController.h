#pragma once

#include "uninstaller/AMRelatedFilesViewController.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace Ui {
class UninstallViewController;
}
class UninstallListModel;

// The "AppUininstaller" tab: the applications the user installed, with
// search, ticks, select-all, the count line and "卸载", which opens the
// review of the ticked applications.
class UninstallViewController : public QWidget {
    Q_OBJECT
public:
    explicit UninstallViewController(QWidget* parent = nullptr);
    ~UninstallViewController() override;

    UninstallListModel* model() const { return model_; }

    void uninstallAppButtonAction();
    void closeButtonAction();
    void completeCleanRelatedFiles(const QSet<QString>& removedPaths);

    // How the review is shown; tests and screenshots replace the modal run.
    void setReviewPresenter(std::function<void(AMRelatedFilesViewController*)> present) { presentReview_ = std::move(present); }

private:
    void awakeFromNib();
    void refreshSelectionState();

    Ui::UninstallViewController* ui_;
    UninstallListModel* model_;
    QPointer<AMRelatedFilesViewController> amVC_;
    std::function<void(AMRelatedFilesViewController*)> presentReview_;
};

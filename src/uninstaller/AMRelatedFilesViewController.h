#pragma once

#include "uninstaller/AMAppItem.h"
#include "uninstaller/UninstallProgressViewController.h"

#include <QPointer>
#include <QSet>
#include <functional>
#include <QWidget>

namespace Ui {
class AMRelatedFilesViewController;
}
#include <QDialog>
class ConfirmViewController;
class RelatedFilesModel;

// The review of an uninstall request: each application with its related
// files, all ticked, then the removal with its progress and completion
// dialog. The groups fill in as the search finds them.
class AMRelatedFilesViewController : public QWidget {
    Q_OBJECT
public:
    explicit AMRelatedFilesViewController(QWidget* parent = nullptr);
    ~AMRelatedFilesViewController() override;

    void setSuperDelegate(QDialog* window) { superDelegate_ = window; }
    RelatedFilesModel* model() const { return model_; }

    // Looks for the applications' files; the groups appear as found.
    void showApplications(const QList<AppItemRef>& applications);

    void clickedDeleteBtn();
    void clickedCancelBtn();
    void uninstallEnd();

    // How the progress dialog is shown; tests and screenshots replace the
    // modal run.
    void setProgressPresenter(std::function<void(UninstallProgressViewController*)> present) { presentProgress_ = std::move(present); }
    // How the question before ending running applications is put (a modal
    // dialog); tests answer it themselves.
    void setEndingQuestion(std::function<bool(ConfirmViewController&)> ask) { askToEnd_ = std::move(ask); }

signals:
    // A removal run ended; these paths are gone.
    void relatedFilesCleaned(const QSet<QString>& removedPaths);

private:
    void refreshButtons();
    void startRemoval();

    Ui::AMRelatedFilesViewController* ui_;
    RelatedFilesModel* model_;
    QPointer<QDialog> superDelegate_;
    QPointer<UninstallProgressViewController> uninstallPVC_;
    std::function<void(UninstallProgressViewController*)> presentProgress_;
    std::function<bool(ConfirmViewController&)> askToEnd_;
};

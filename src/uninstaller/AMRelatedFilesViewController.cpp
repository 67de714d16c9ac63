/*
 * Connects a RelatedFilesModel to a tree and two buttons and carries an uninstall from the search
 * to its end. showApplications starts the search, and the model's signals then keep the buttons
 * current. The delete button leads, after a question if applications are running, to a delayed
 * startRemoval. The model answers with runStarted, which brings up the progress dialog that
 * progressChanged and runCompleted feed. That dialog's uninstallEnded comes back to uninstallEnd,
 * which passes on the removed paths.
 */
#include "uninstaller/AMRelatedFilesViewController.h"

#include "base/Dispatch.h"
#include "base/settings/Typefaces.h"
#include "ui/PopStatusAttachedWindow.h"
#include "ui/ConfirmViewController.h"
#include "uninstaller/AppRowDelegate.h"
#include "uninstaller/RelatedFilesModel.h"
#include "ui_AMRelatedFilesViewController.h"

#include <QDialog>
#include <QHeaderView>

namespace {

constexpr int kCheckWidth = 40;
constexpr int kSizeWidth = 100;

void useSecondaryLook(TextImageButton* button, const QString& title)
{
    button->setImageFromFileNormalName(QStringLiteral("btn_sec"), QStringLiteral("btn_sec_press"), QStringLiteral("btn_sec_hover"),
                                       QStringLiteral("btn_sec_disable"));
    button->setTextWithName(title, 12);
    button->setButtonEnabled(true);
}

} // namespace

AMRelatedFilesViewController::AMRelatedFilesViewController(QWidget* parent)
    : QWidget(parent), ui_(new Ui::AMRelatedFilesViewController), model_(new RelatedFilesModel(this))
{
    ui_->setupUi(this);
    ui_->titleLabel->setFont(Typefaces::bold(14));
    ui_->hintLabel->setFont(Typefaces::light(12));
    ui_->busyLabel->setFont(Typefaces::light(12));
    useSecondaryLook(ui_->cancelButton, tr("取消"));
    useSecondaryLook(ui_->deleteButton, tr("卸载"));

    QTreeView* outline = ui_->outlineView;
    outline->setModel(model_);
    outline->setItemDelegate(new AppRowDelegate(RelatedFilesModel::ColumnIdentifierRole, RelatedFilesModel::ImageNameRole, outline));
    outline->setTreePosition(RelatedFilesModel::NameColumn);
    // Stretching must be off for the last section, or the size column would take the spare width
    // meant for the name. With 500 pixels in the header, the name gets 500 - 40 - 100 = 360.
    outline->header()->setStretchLastSection(false);
    outline->header()->setSectionResizeMode(RelatedFilesModel::CheckColumn, QHeaderView::Fixed);
    outline->header()->setSectionResizeMode(RelatedFilesModel::NameColumn, QHeaderView::Stretch);
    outline->header()->setSectionResizeMode(RelatedFilesModel::SizeColumn, QHeaderView::Fixed);
    outline->header()->resizeSection(RelatedFilesModel::CheckColumn, kCheckWidth);
    outline->header()->resizeSection(RelatedFilesModel::SizeColumn, kSizeWidth);

    // The first application opens with its files shown.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first) {
        // Applications are the rows without a parent. Only an insertion starting at row 0 expands
        // anything, so groups appended later stay folded.
        if (!parent.isValid() && first == 0)
            ui_->outlineView->expand(model_->index(0, 0));
    });
    connect(model_, &RelatedFilesModel::tickStateChanged, this, &AMRelatedFilesViewController::refreshButtons);
    connect(ui_->cancelButton, &QAbstractButton::clicked, this, &AMRelatedFilesViewController::clickedCancelBtn);
    connect(ui_->deleteButton, &QAbstractButton::clicked, this, &AMRelatedFilesViewController::clickedDeleteBtn);
    connect(model_, &RelatedFilesModel::runStarted, this, [this] {
        auto* progress = new UninstallProgressViewController;
        connect(progress, &UninstallProgressViewController::uninstallEnded, this, &AMRelatedFilesViewController::uninstallEnd);
        // Set before the dialog is shown: exec() below blocks this handler in a nested event loop,
        // and the progress and completion handlers running in that loop find the dialog through
        // this pointer.
        uninstallPVC_ = progress;
        if (presentProgress_) {
            presentProgress_(progress);
            return;
        }
        PopStatusAttachedWindow window(progress, QPointF(), nullptr, 1, 5.0);
        window.belongTo(this);
        progress->setSuperDelegate(&window);
        window.centerOnScreen();
        window.exec();
    });
    connect(model_, &RelatedFilesModel::runCompleted, this, [this](const QString& message) {
        if (uninstallPVC_)
            uninstallPVC_->changeLabel(message);
    });
    connect(model_, &RelatedFilesModel::progressChanged, this, [this](int percent, const QString& path) {
        if (uninstallPVC_)
            uninstallPVC_->changeProgressValue(percent, path);
    });
    // useSecondaryLook left the delete button enabled, so the model's state has to be applied once
    // before its first signal.
    refreshButtons();
}

AMRelatedFilesViewController::~AMRelatedFilesViewController()
{
    // The pointer is a QPointer and is null if the dialog was already destroyed elsewhere, so
    // nothing is deleted twice. The model needs no delete, being a child of this widget.
    delete uninstallPVC_;
    delete ui_;
}

void AMRelatedFilesViewController::showApplications(const QList<AppItemRef>& applications)
{
    model_->searchRelatedFiles(applications);
}

void AMRelatedFilesViewController::refreshButtons()
{
    ui_->busyLabel->setVisible(model_->isSearching());
    ui_->deleteButton->setButtonEnabled(model_->uninstallEnabled());
}

void AMRelatedFilesViewController::clickedDeleteBtn()
{
    // This method is public and can be called without a click, so the disabled button alone does
    // not keep a removal from starting.
    if (!model_->uninstallEnabled())
        return;
    const QList<AppItemRef> running = model_->runningApplications();
    if (!running.isEmpty()) {
        QStringList names;
        // Two applications A and B give “A”、“B” in the question's title, before translation.
        for (const AppItemRef& application : running)
            names << QStringLiteral("“%1”").arg(application->name);
        ConfirmViewController question(tr("%1正在运行").arg(names.join(tr("、"))),
                                       tr("卸载前会先结束它，和在任务管理器中结束一样，未存储的内容会丢失。仍在运行的应用程序不会被卸载。"),
                                       tr("结束并卸载"));
        // A negative answer returns before the window is closed, so the user is back at the list
        // with the ticks as they were.
        if (!(askToEnd_ ? askToEnd_(question) : question.runModal()))
            return;
    }
    if (superDelegate_)
        superDelegate_->close();
    // The review's window is gone before the progress dialog comes up.
    Dispatch::after(0.5, [this] { model_->startRemoval(); }, this);
}

void AMRelatedFilesViewController::clickedCancelBtn()
{
    if (superDelegate_)
        superDelegate_->close();
}

void AMRelatedFilesViewController::uninstallEnd()
{
    // Taken before the model's own uninstallEnd runs, so the signal carries the paths of this run
    // whatever that call resets.
    const QSet<QString> removed = model_->removedPaths();
    model_->uninstallEnd();
    emit relatedFilesCleaned(removed);
    clickedCancelBtn();
}

/*
 * Wires the uninstaller tab's widgets to UninstallListModel and runs the review of the ticked
 * applications. Buttons and the search field call the model, whose selectionStateChanged comes
 * back to refresh the count, the select-all image and the uninstall button. Uninstalling hands the
 * ticked records to a new AMRelatedFilesViewController, shown modally or through the presenter;
 * its relatedFilesCleaned signal later takes the removed applications out of the model. The review
 * outlives its window, and this class deletes it.
 */
#include "uninstaller/UninstallViewController.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "base/settings/Typefaces.h"
#include "ui/PopStatusAttachedWindow.h"
#include "ui/TextImageButton.h"
#include "uninstaller/AppRowDelegate.h"
#include "uninstaller/UninstallListModel.h"
#include "ui_UninstallViewController.h"

#include <QDialog>
#include <QHeaderView>

namespace {

constexpr int kCheckWidth = 44;
constexpr int kSizeWidth = 100;

} // namespace

UninstallViewController::UninstallViewController(QWidget* parent)
    : QWidget(parent), ui_(new Ui::UninstallViewController), model_(new UninstallListModel(this))
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("AppUininstaller"));
    awakeFromNib();
}

UninstallViewController::~UninstallViewController()
{
    // The review has no parent once its modal window is closed, so it is deleted here; the
    // QPointer is null if it is already gone.
    delete amVC_;
    delete ui_;
}

void UninstallViewController::awakeFromNib()
{
    Bundle& bundle = Platform::current().bundle();
    TextImageButton* uninstall = ui_->uninstallButton;
    uninstall->setImageFromFileNormalName(QStringLiteral("btn_main"), QStringLiteral("btn_main_press"), QStringLiteral("btn_main_hover"),
                                          QStringLiteral("btn_main_disable"));
    uninstall->setTextWithName(tr("卸载"), 16);
    uninstall->setButtonEnabled(false);
    connect(uninstall, &QAbstractButton::clicked, this, &UninstallViewController::uninstallAppButtonAction);

    ui_->searchField->setFont(Typefaces::regular(13));
    ui_->closeBut->setIcon(bundle.imageNamed(QStringLiteral("ic_clear")).icon());
    ui_->closeBut->hide();
    ui_->refButton->setIcon(bundle.imageNamed(QStringLiteral("ic_refresh")).icon());
    ui_->countLabel->setFont(Typefaces::regular(13));
    // textChanged also fires for changes made in code, so clearing the field runs this too.
    connect(ui_->searchField, &QLineEdit::textChanged, this, [this](const QString& text) {
        ui_->closeBut->setVisible(!text.isEmpty());
        model_->searchBarAction(text);
    });
    connect(ui_->closeBut, &QToolButton::clicked, this, &UninstallViewController::closeButtonAction);
    connect(ui_->refButton, &QToolButton::clicked, model_, &UninstallListModel::refButtonAction);
    connect(ui_->selectAllButton, &QToolButton::clicked, model_, &UninstallListModel::selectAllButtonAction);

    QTableView* list = ui_->listTableView;
    list->setModel(model_);
    AppRowDelegate::drawRowsOf(list, UninstallListModel::ColumnIdentifierRole, UninstallListModel::ImageNameRole);
    list->horizontalHeader()->setDefaultSectionSize(kCheckWidth);
    // Widths follow every reset of the model.
    auto sizeColumns = [list] {
        list->setColumnWidth(UninstallListModel::CheckColumn, kCheckWidth);
        list->setColumnWidth(UninstallListModel::SizeColumn, kSizeWidth);
        // The name column takes what is left: 600 - 44 - 100 = 456 for a viewport 600 wide.
        list->setColumnWidth(UninstallListModel::NameColumn, list->viewport()->width() - kCheckWidth - kSizeWidth);
    };
    connect(model_, &QAbstractItemModel::modelReset, list, sizeColumns);
    sizeColumns();

    connect(model_, &UninstallListModel::selectionStateChanged, this, &UninstallViewController::refreshSelectionState);
    refreshSelectionState();
    // Comes last, so that the view and the slots are connected before rows arrive.
    model_->begimScanFile();
}

void UninstallViewController::refreshSelectionState()
{
    ui_->countLabel->setText(model_->countLine().toHtml());
    ui_->selectAllButton->setIcon(Platform::current().bundle().imageNamed(model_->selectAllImage()).icon());
    ui_->uninstallButton->setButtonEnabled(model_->uninstallEnabled());
    // Rows added during a walk cause no reset, and a scroll bar they bring in narrows the
    // viewport, so the width is set here too.
    const int width = ui_->listTableView->viewport()->width();
    ui_->listTableView->setColumnWidth(UninstallListModel::NameColumn, width - kCheckWidth - kSizeWidth);
}

void UninstallViewController::closeButtonAction()
{
    ui_->closeBut->hide();
    ui_->searchField->clear();
    ui_->searchField->setFocus();
    // clear() sends textChanged only if there was text, so the search is reset here in any case.
    model_->searchBarAction(QString());
}

void UninstallViewController::uninstallAppButtonAction()
{
    const QList<AppItemRef> applications = model_->uninstallAppButtonAction();
    if (applications.isEmpty())
        return;
    // One review at a time: the one left from an earlier run goes before the next is made.
    delete amVC_;
    auto* review = new AMRelatedFilesViewController;
    amVC_ = review;
    connect(review, &AMRelatedFilesViewController::relatedFilesCleaned, this, &UninstallViewController::completeCleanRelatedFiles);
    review->showApplications(applications);
    if (presentReview_) {
        presentReview_(review);
        return;
    }
    PopStatusAttachedWindow window(review, QPointF(), nullptr, 1, 5.0);
    window.belongTo(this);
    review->setSuperDelegate(&window);
    window.centerOnScreen();
    window.exec();
    // The review lives on for its removal run; the window does not.
    review->hide();
    // Without a parent the review is not among the children that the window, a local variable,
    // deletes as it goes out of scope.
    review->setParent(nullptr);
}

void UninstallViewController::completeCleanRelatedFiles(const QSet<QString>& removedPaths)
{
    model_->completeCleanRelatedFiles(removedPaths);
}

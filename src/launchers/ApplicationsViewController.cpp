/*
 * Runs the Applications tab: a table over ApplicationsListModel, a search field with a clear
 * button, and two ways to open a row. Text typed in the field goes straight to the model's filter,
 * and the field is disabled while the model scans. A click on the link column opens the
 * application at once; a click on the name opens it after a short delay.
 */
#include "launchers/ApplicationsViewController.h"

#include "launchers/ApplicationsListModel.h"
#include "launchers/OpenLinkDelegate.h"
#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "base/Dispatch.h"
#include "base/settings/Typefaces.h"
#include "uninstaller/AppRowDelegate.h"
#include "ui_ApplicationsViewController.h"


namespace {

constexpr int kOpenWidth = 72;
constexpr double kOpenDelaySeconds = 0.3;

} // namespace

ApplicationsViewController::ApplicationsViewController(QWidget* parent)
    : QWidget(parent), ui_(new Ui::ApplicationsViewController), model_(new ApplicationsListModel(this))
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("Applications"));
    awakeFromNib();
}

ApplicationsViewController::~ApplicationsViewController()
{
    delete ui_;
}

void ApplicationsViewController::awakeFromNib()
{
    QTableView* list = ui_->listTableView;
    list->setModel(model_);
    AppRowDelegate::drawRowsOf(list, ApplicationsListModel::ColumnIdentifierRole, ApplicationsListModel::ImageNameRole);
    list->setItemDelegateForColumn(ApplicationsListModel::OpenColumn, new OpenLinkDelegate(list));
    // The name column takes what the link leaves: a viewport 400 wide gives 328 and 72. This runs
    // again after each model reset, so the widths follow the viewport as the rows change.
    auto sizeColumns = [list] {
        list->setColumnWidth(ApplicationsListModel::OpenColumn, kOpenWidth);
        list->setColumnWidth(ApplicationsListModel::NameColumn, list->viewport()->width() - kOpenWidth);
    };
    connect(model_, &QAbstractItemModel::modelReset, list, sizeColumns);
    sizeColumns();
    connect(list, &QTableView::clicked, this, &ApplicationsViewController::rowClicked);

    ui_->textField->setFont(Typefaces::regular(13));
    ui_->closeBut->setIcon(Platform::current().bundle().imageNamed(QStringLiteral("ic_clear")).icon());
    ui_->closeBut->hide();
    connect(ui_->textField, &QLineEdit::textChanged, this, [this](const QString& text) {
        ui_->closeBut->setVisible(!text.isEmpty());
        model_->searchBarAction(text);
    });
    connect(ui_->closeBut, &QToolButton::clicked, this, &ApplicationsViewController::closeButtonAction);
    // The search works on the finished list only.
    connect(model_, &ApplicationsListModel::scanningChanged, ui_->textField, [this](bool scanning) { ui_->textField->setEnabled(!scanning); });
    // Started after the connections, because the model emits scanningChanged(true) inside this
    // call and the field would otherwise miss it and stay enabled.
    model_->getApplications();
}

void ApplicationsViewController::closeButtonAction()
{
    ui_->closeBut->hide();
    ui_->textField->clear();
    ui_->textField->setFocus();
    // clear() reaches the model through textChanged only if there was text to remove; this call
    // restores the full list in either case.
    model_->searchBarAction(QString());
}

void ApplicationsViewController::rowClicked(const QModelIndex& index)
{
    if (index.column() == ApplicationsListModel::OpenColumn) {
        openItemsAction(index.row());
        return;
    }
    selectIndex_ = index.row();
    // The record is taken now, not when the delay ends: a reset in those 0.3 seconds can put
    // another application on this row.
    const AppItemRef record = model_->record(index.row());
    Dispatch::after(kOpenDelaySeconds, [record] { ApplicationsListModel::openApplication(record); }, this);
}

void ApplicationsViewController::openItemsAction(int row)
{
    ApplicationsListModel::openApplication(model_->record(row));
}

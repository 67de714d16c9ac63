#pragma once

#include <QWidget>

namespace Ui {
class ApplicationsViewController;
}
class ApplicationsListModel;

// The "Applications" tab: every installed application by name, with a
// search field; a click opens the application, as does its "打开".
class ApplicationsViewController : public QWidget {
    Q_OBJECT
public:
    explicit ApplicationsViewController(QWidget* parent = nullptr);
    ~ApplicationsViewController() override;

    ApplicationsListModel* model() const { return model_; }
    int selectIndex() const { return selectIndex_; }

    void closeButtonAction();
    // The row's "打开".
    void openItemsAction(int row);

private:
    void awakeFromNib();
    void rowClicked(const QModelIndex& index);

    Ui::ApplicationsViewController* ui_;
    ApplicationsListModel* model_;
    int selectIndex_ = -1;
};

#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QWidget>

namespace Ui {
class StartupItemsViewController;
}
class StartupItems;
class StartupItemsModel;

// The "StartupItems" tab: the login items, each with its icon, name and a
// "移除" link, and "添加启动项" above them. It only shows what its
// StartupItems reads and forwards the user's choices to it.
class StartupItemsViewController : public QWidget {
    Q_OBJECT
public:
    explicit StartupItemsViewController(QWidget* parent = nullptr);
    ~StartupItemsViewController() override;

    // Reads the login items again (the main window calls it whenever the
    // tab is chosen).
    void updateLoginItemsList();
    // Asks for an item with the file chooser and adds it.
    void addButtonAction();
    // Removes the login item of the row whose "移除" was clicked.
    void removeItemsAction(int row);

    // For the screenshots and tests.
    StartupItems* startupItems() const { return items_; }
    StartupItemsModel* model() const { return model_; }
    QFileDialog* fileChooser() const { return chooser_; }

private:
    void awakeFromNib();

    Ui::StartupItemsViewController* ui_;
    StartupItems* items_;
    StartupItemsModel* model_;
    QPointer<QFileDialog> chooser_;
};

#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace Ui {
class FullDiskAccessViewController;
}

// Tells the user that emptying the Trash needs full disk access and opens
// the settings where it is granted. The user presses "清空" again after.
class FullDiskAccessViewController : public QWidget {
    Q_OBJECT
public:
    explicit FullDiskAccessViewController(QWidget* parent = nullptr);
    ~FullDiskAccessViewController() override;

    QPointer<QDialog> superDelegate;

    void openSetView();
    void closeWindow();

private:
    Ui::FullDiskAccessViewController* ui_;
};

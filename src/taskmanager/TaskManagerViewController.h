#pragma once

#include <QWidget>

namespace Ui {
class TaskManagerViewController;
}
class QLabel;
class QTableView;
class TaskManager;
class TaskManagerModel;

// The "TaskManager" tab: the running applications with their ticks, the
// selection count and the end-process button above them, and the CPU,
// memory and temperature figures below. It owns its TaskManager, starts it
// when built and only shows what the controller tells it.
class TaskManagerViewController : public QWidget {
    Q_OBJECT
public:
    explicit TaskManagerViewController(QWidget* parent = nullptr);
    ~TaskManagerViewController() override;

    TaskManager* taskManager() const { return manager_; }
    TaskManagerModel* model() const { return model_; }

    // The list: the screenshots select a row in it.
    QTableView* listTableView() const;

private:
    void awakeFromNib();
    void setUpList();
    void keepSelectionAcrossRebuilds();
    void showEmptyLine();

    Ui::TaskManagerViewController* ui_;
    TaskManager* manager_;
    TaskManagerModel* model_;
    QLabel* emptyLabel_ = nullptr;
};

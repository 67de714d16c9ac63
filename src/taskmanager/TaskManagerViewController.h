#pragma once

#include <QWidget>

namespace Ui {
class TaskManagerViewController;
}
class QLabel;
class QTableView;
class TaskManager;
class TaskManagerModel;
class TextImageButton;
class TMProgressView;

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

    // For the shell and tests.
    QTableView* listTableView() const;
    QLabel* selectLabel() const;
    TextImageButton* closeBut() const;
    QLabel* cpuLabel() const;
    TMProgressView* cpuPro() const;
    QLabel* memoryLabel() const;
    TMProgressView* mPro() const;
    QLabel* tempLabel() const;
    // Says that no applications are running while the list is empty.
    QLabel* emptyListLabel() const { return emptyLabel_; }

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

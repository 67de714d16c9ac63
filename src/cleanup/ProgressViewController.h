#pragma once

#include <QPointer>
#include <QWidget>

namespace Ui {
class ProgressViewController;
}
class QDialog;
class QLabel;

class ProgressViewControllerDelegate {
public:
    virtual ~ProgressViewControllerDelegate() = default;
    virtual void stopRemove() = 0;
};

// The removal progress dialog: the item in work, a bar and its percentage,
// and a stop button. Above 99 it closes itself, unless some items could not
// be removed: then it stays and says how many.
class ProgressViewController : public QWidget {
    Q_OBJECT
public:
    explicit ProgressViewController(QWidget* parent = nullptr);
    ~ProgressViewController() override;

    ProgressViewControllerDelegate* delegate = nullptr;
    // The pop-up window that shows it, closed at the end.
    QPointer<QDialog> superDelegate;

    void changeProgressValue(qint32 point, const QString& path);
    void showFailures(qint32 failed);
    void stopButtonAction();

    QLabel* failedLabel() const;

private:
    Ui::ProgressViewController* ui_;
    qint32 failed_ = 0;
};

#pragma once

#include <QPointer>
#include <QWidget>

namespace Ui {
class UninstallProgressViewController;
}
#include <QDialog>

// The removal's progress (bar and the path just finished), then the
// completion message with "好的".
class UninstallProgressViewController : public QWidget {
    Q_OBJECT
public:
    explicit UninstallProgressViewController(QWidget* parent = nullptr);
    ~UninstallProgressViewController() override;

    void setSuperDelegate(QDialog* window) { superDelegate_ = window; }

    // At 100 or more the progress gives way to the completion message.
    void changeProgressValue(int percent, const QString& path);
    void changeLabel(const QString& message);
    void okButtonAction();

    bool isShowingEnd() const;
    QString message() const;

signals:
    // The user closed the completion message.
    void uninstallEnded();

private:
    Ui::UninstallProgressViewController* ui_;
    QPointer<QDialog> superDelegate_;
};

#pragma once

#include <QPointer>
#include <QWidget>

namespace Ui {
class UninstallProgressViewController;
}
#include <QDialog>

class UninstallProgressDelegate {
public:
    virtual ~UninstallProgressDelegate() = default;
    // The user closed the completion message.
    virtual void uninstallEnd() {}
};

// The removal's progress (bar and the path just finished), then the
// completion message with "好的".
class UninstallProgressViewController : public QWidget {
    Q_OBJECT
public:
    explicit UninstallProgressViewController(QWidget* parent = nullptr);
    ~UninstallProgressViewController() override;

    void setDelegate(UninstallProgressDelegate* delegate) { delegate_ = delegate; }
    void setSuperDelegate(QDialog* window) { superDelegate_ = window; }

    // At 100 or more the progress gives way to the completion message.
    void changeProgressValue(int percent, const QString& path);
    void changeLabel(const QString& message);
    void okButtonAction();

    bool isShowingEnd() const;
    QString message() const;

private:
    Ui::UninstallProgressViewController* ui_;
    UninstallProgressDelegate* delegate_ = nullptr;
    QPointer<QDialog> superDelegate_;
};

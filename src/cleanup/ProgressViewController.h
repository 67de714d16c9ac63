#pragma once

#include <QPointer>
#include <QWidget>

namespace Ui {
class ProgressViewController;
}
class QDialog;

// The removal progress dialog: the item in work, a bar and its percentage,
// and a stop button. Above 99 it closes itself, unless some items could not
// be removed: then it stays and says which, and why.
class ProgressViewController : public QWidget {
    Q_OBJECT
public:
    explicit ProgressViewController(QWidget* parent = nullptr);
    ~ProgressViewController() override;

    // The pop-up window that shows it, closed at the end.
    QPointer<QDialog> superDelegate;

    void changeProgressValue(qint32 point, const QString& path);
    // The items that stayed: each one's path and why.
    void showFailures(const QList<QPair<QString, QString>>& stayed);
    void stopButtonAction();

    QString stayedText() const;

signals:
    // The stop button, while the run goes on.
    void stopAsked();

private:
    Ui::ProgressViewController* ui_;
    qint32 failed_ = 0;
};

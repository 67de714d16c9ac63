#pragma once

#include "update/UpdateCheck.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace Ui {
class QBCheckUpdateViewController;
}

class TextImageButton;

// The update dialog: checking, no network, no update, or a new version with
// its change notes. The check runs once, when the dialog is first built;
// showing it again shows that outcome.
class QBCheckUpdateViewController : public QWidget {
    Q_OBJECT
public:
    explicit QBCheckUpdateViewController(QWidget* parent = nullptr);
    ~QBCheckUpdateViewController() override;

    void setSuperDelegate(QDialog* window) { superDelegate_ = window; }
    void closeWindow();
    void updateClickHereAction();
    // Shows the outcome of the check.
    void whatIsNewVersionDiff(const UpdateOutcome& outcome);

    // For views and tests.
    enum class Area { Checking, NoNetwork, NoUpdate, NewVersion, CheckFailed, FromPackageManager };
    Area shownArea() const;
    bool isCheckDone() const { return done_; }
    QString versionMessage() const;
    QStringList noteLines() const;
    QList<QRectF> noteFrames() const;
    QSize notesContentSize() const;

Q_SIGNALS:
    void checkFinished();

private:
    void awakeFromNib();
    void getVersionChange();
    void setUpButton(TextImageButton* button, const QString& title, const QString& base);

    Ui::QBCheckUpdateViewController* ui_;
    QPointer<QDialog> superDelegate_;
    bool done_ = false;
    UpdateOutcome::Area area_ = UpdateOutcome::Area::NoUpdate;
};

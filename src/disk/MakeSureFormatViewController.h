#pragma once

#include "disk/FormatTypeViewController.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace Ui {
class MakeSureFormatViewController;
}
class AttachedWindow;
class PopStatusAttachedWindow;

// Asks before an erase, with the new name and the file-system menu.
class MakeSureFormatViewController : public QWidget {
    Q_OBJECT
public:
    explicit MakeSureFormatViewController(QWidget* parent = nullptr);
    ~MakeSureFormatViewController() override;

    void setSuperDelegate(AttachedWindow* window);
    // The volume's name and file system, and what the erase asks about it.
    void setName(const QString& name, const QString& type, const QString& question);

    void okButtonAction();
    // Once the erase of this device has ended, the dialog closes.
    void closeWhenErased(const QString& volumePath);
    void noButtonAction();
    void openMenuAction();
    void selectFormatbyType(qint32 type);
    void mouseEixtView(bool inside);
    void closeMattachedWindow();
    void closeWindow();

    // For views and tests.
    QString titleText() const;
    QString questionText() const;
    QString typeText() const;
    QString nameText() const;
    void setNameText(const QString& name);
    bool nameEditable() const;
    bool typeChoosable() const;
    bool typeArrowShown() const;
    QColor typeColor() const;
    bool isFormatting() const;
    FormatTypeViewController* typeMenu() const { return formatTypeVC; }

signals:
    // The user confirmed, with the name and file system chosen. Told once:
    // from then on the dialog stands for the running erase, not for the box
    // that asked, which a rebuilt list may replace meanwhile.
    void formatConfirmed(const QString& name, const QString& type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::MakeSureFormatViewController* ui_;
    bool isPopSortWin = false;
    bool mouseEntered_ = false;
    QPointer<FormatTypeViewController> formatTypeVC;
    QPointer<PopStatusAttachedWindow> sortAttachedWindow;
    bool confirmed_ = false;
    QPointer<AttachedWindow> superDelegate;
};

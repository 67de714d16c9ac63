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

class MakeSureFormatVCDelegate {
public:
    virtual ~MakeSureFormatVCDelegate() = default;
    virtual void makeSureToFormatSelectVolumeWithName(const QString& name, const QString& type) = 0;
};

// Asks before an erase, with the new name and the file-system menu.
class MakeSureFormatViewController : public QWidget, public FormatTypeVCDelegate {
    Q_OBJECT
public:
    explicit MakeSureFormatViewController(MakeSureFormatVCDelegate* delegate, QWidget* parent = nullptr);
    ~MakeSureFormatViewController() override;

    void setSuperDelegate(AttachedWindow* window);
    // The volume's name and file system, and what the erase asks about it.
    void setName(const QString& name, const QString& type, const QString& question);

    void okButtonAction();
    // Once the erase of this device has ended, the dialog closes.
    void closeWhenErased(const QString& volumePath);
    void noButtonAction();
    void openMenuAction();
    void selectFormatbyType(qint32 type) override;
    void mouseEixtView(bool inside) override;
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::MakeSureFormatViewController* ui_;
    bool isPopSortWin = false;
    bool mouseEntered_ = false;
    QPointer<FormatTypeViewController> formatTypeVC;
    QPointer<PopStatusAttachedWindow> sortAttachedWindow;
    MakeSureFormatVCDelegate* delegate;
    QPointer<AttachedWindow> superDelegate;
};

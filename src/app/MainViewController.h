#pragma once

#include "launchers/QuickVisitViewController.h"
#include "app/TabBarView.h"
#include "statuspanel/LightVC.h"
#include "statuspanel/PopUpHost.h"
#include "statuspanel/SonderVC.h"
#include "ui/StatusAttachedWindow.h"
#include "statuspanel/SystemActions.h"

#include <QCoreApplication>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace Ui {
class MainViewController;
}
class DiskManagerViewController;
class QMenu;
class QPushButton;

// Requests of the main window to the application; all optional.
class MainViewControllerDelegate {
public:
    virtual ~MainViewControllerDelegate() = default;
    virtual void changeSelectTypeWithIdStr(const QString& idStr) { (void)idStr; }
    virtual void miniWindowAction() {}
    virtual void closeMainWindow() {}
    // Ctrl+Q: ends the program as the menu's quit does.
    virtual void quitApplication() { QCoreApplication::exit(0); }
    // The application menu shown from the window's menu button.
    virtual QMenu* applicationMenu() { return nullptr; }
    // Shows the tray panel under the button that asked for it, for
    // desktops without a tray.
    virtual void openStatusPanelBelow(QWidget* button) { (void)button; }
};

// The main window's content: title strip, the user, the eight tool buttons
// over one tab per tool, and the power actions. All eight tools are built
// with the window.
class MainViewController : public QWidget, public TabBarViewDelegate, public SonderVCDelegate, public QuickVisitVCDelegate {
    Q_OBJECT
public:
    // The tool ids in the order their tabs are added.
    static const QStringList& toolIds();
    // The background every main window draws: white at 0.9, rounded 8.
    static void paintMainBase(QWidget* widget);

    explicit MainViewController(QWidget* parent = nullptr);
    ~MainViewController() override;

    void setDelegate(MainViewControllerDelegate* delegate) { delegate_ = delegate; }
    void setSuperDelegate(StatusAttachedWindow* window) { superDelegate_ = window; }
    StatusAttachedWindow* superDelegate() const { return superDelegate_; }
    // Shows the tray panel button (used when the desktop has no tray).
    void setPanelButtonVisible(bool visible);

    void changeTabWithidStr(const QString& idStr) override;
    void selectTypeButtonAction(QPushButton* sender);
    void miniWindowAction() override;
    void closeWindowAction() override;
    void closeWindow();
    void userInfoSetAction();
    void openChangeDesktopBg();
    void shutdonwButtonAction();
    void sleepButtonAction();
    void restartButtonAction();
    // Answers the questions before power actions in place of the user.
    void setPowerQuestion(SystemActions::Question ask) { askPower_ = std::move(ask); }
    // Builds the power menu; shown by menuToolsButtonAction.
    QMenu* powerMenu();
    void menuToolsButtonAction();
    // The volume pop-up (built once) and the brightness pop-up (anew each time).
    void openSoundView();
    void openLightView();
    // Refreshes the volume button's image.
    void mouseExitForPopVC() override;
    QString volumeButtonImage() const { return volumeImage_; }
    // A volume read for the button is still on its way.
    bool isReadingVolume() const { return volumeReads_ > 0; }
    SonderVC* soundVC() const { return soundVC_; }
    LightVC* lightVC() const { return lightVC_; }

    // For views and tests.
    QString currentToolId() const;
    bool isToolButtonSelected(const QString& idStr) const;
    QString userName() const;
    // The picture beside the name: the user's own, or the initial.
    QPixmap userPicture() const;

private:
    void awakeFromNib();
    void setUpUser();
    void buildTools();
    // Disables the brightness button where the brightness cannot be set.
    void disableBrightnessWithoutBacklight();
    void styleToolButton(QPushButton* button, bool selected);
    // Shows a pop-up with its top-left at a point of this view.
    void showPopUp(QWidget* view, const QPoint& at);

protected:
    void paintEvent(QPaintEvent* event) override;

private:

    Ui::MainViewController* ui_;
    MainViewControllerDelegate* delegate_ = nullptr;
    QPointer<StatusAttachedWindow> superDelegate_;
    QHash<QString, QWidget*> tools_;
    QPointer<DiskManagerViewController> diskManager_;
    QHash<QString, QPushButton*> buttons_;
    QPointer<QMenu> powerMenu_;
    QPointer<SonderVC> soundVC_;
    QPointer<LightVC> lightVC_;
    QPointer<PopUpHost> popUp_;
    QString volumeImage_;
    int volumeReads_ = 0;
    SystemActions::Question askPower_;
};

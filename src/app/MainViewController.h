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

// The main window's content: title strip, the user, the eight tool buttons
// over one tab per tool, and the power actions. All eight tools are built
// with the window.
class MainViewController : public QWidget {
    Q_OBJECT
public:
    // The tool ids in the order their tabs are added.
    static const QStringList& toolIds();
    // The background every main window draws: white at 0.9, rounded 8.
    static void paintMainBase(QWidget* widget);

    explicit MainViewController(QWidget* parent = nullptr);
    ~MainViewController() override;

    // The application menu shown from the window's menu button; none, no menu.
    void setApplicationMenu(QMenu* menu);
    void setSuperDelegate(StatusAttachedWindow* window) { superDelegate_ = window; }
    StatusAttachedWindow* superDelegate() const { return superDelegate_; }
    // Shows the tray panel button (used when the desktop has no tray).
    void setPanelButtonVisible(bool visible);

    void changeTabWithidStr(const QString& idStr);
    void selectTypeButtonAction(QPushButton* sender);
    void miniWindowAction();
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
    void mouseExitForPopVC();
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

signals:
    // The user picked a tool by its button.
    void toolPicked(const QString& idStr);
    void miniWindowAsked();
    // Ctrl+Q: the application ends the program as the menu's quit does.
    void quitAsked();
    // Show the tray panel under this button (desktops without a tray).
    void statusPanelAsked(QWidget* button);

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
    QPointer<QMenu> applicationMenu_;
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

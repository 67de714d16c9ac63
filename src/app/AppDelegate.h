#pragma once

#include "app/AboutViewController.h"
#include "app/MainViewController.h"
#include "update/QBCheckUpdateViewController.h"
#include "ui/StatusAttachedWindow.h"
#include "statuspanel/StatusBarView.h"

#include <QObject>
#include <QPointer>

class PopWindowController;
class SingleInstance;

// The application's spine: the launch sequence, the main window (rebuilt at
// every showing, remembering the tool last picked), the tray item and the
// application menu.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Whether a tray host is there to hold the item.
        bool trayAvailable = true;
    };

    explicit AppDelegate(Options options, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The launch sequence. False when another copy runs: it has been asked to
    // come forward and this one must end with status 0.
    bool applicationDidFinishLaunching();

    void showMainWindow();
    void reOpenWindow();
    void miniWindowAction();
    void isHiddenWindow();
    void changeSelectTypeWithIdStr(const QString& idStr);
    // Ctrl+Q in the main window: ends the program as the menu's quit does.
    void quitApplication();
    void freeUpButtonAction();
    void speedUpButtonAction();
    // What a click on the program's launcher does: open, raise or hide.
    void applicationShouldHandleReopen();
    void showOrCloseMainWindow() { applicationShouldHandleReopen(); }

    void aboutMenuItemAction();
    void checkUpdateMenuItemAction();
    void onlineHelpMenuItemAction();
    void supportMenuItemAction();
    QMenu* applicationMenu();
    // Shows the tray panel under the button that asked for it, for
    // desktops without a tray.
    void openStatusPanelBelow(QWidget* button);

    // Typefaces of the program, written to the settings file at every start.
    static void awakeFromNib();

    // For the benchmarks and tests.
    QString typeIdStr() const { return typeIdStr_; }
    bool isOpenMainWindow() const { return isOpenMainWindow_; }
    MainViewController* mainWC() const { return mainWC_; }
    StatusAttachedWindow* mainAttachedWindow() const { return mainAttachedWindow_; }
    StatusBarView* startBarView() const { return startBarView_; }
    AboutViewController* aboutVC() const { return aboutVC_; }

private:
    void addMenuBar();
    void firstRunReport();
    QPointF attachmentPoint() const;
    void runPopUp(QWidget* view, const std::function<void(QDialog*)>& setSuperDelegate);

    Options options_;
    QString typeIdStr_;
    bool isOpenMainWindow_ = false;
    QPointer<MainViewController> mainWC_;
    QPointer<StatusAttachedWindow> mainAttachedWindow_;
    StatusBarView* startBarView_ = nullptr;
    SingleInstance* singleInstance_ = nullptr;
    QPointer<AboutViewController> aboutVC_;
    QPointer<QBCheckUpdateViewController> checkUpdateWC_;
    PopWindowController* launcherBubble_ = nullptr;
    QPointer<QMenu> applicationMenu_;
};

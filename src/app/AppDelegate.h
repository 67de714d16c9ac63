#pragma once

#include "app/AboutViewController.h"
#include "app/MainViewController.h"
#include "update/QBCheckUpdateViewController.h"
#include "ui/StatusAttachedWindow.h"
#include "ui/AttachedWindowDelegate.h"
#include "statuspanel/StatusBarView.h"

#include <QObject>
#include <QPointer>

class PopWindowController;
class SingleInstance;

// The application's spine: the launch sequence, the main window (rebuilt at
// every showing, remembering the tool last picked), the tray item and the
// application menu.
class AppDelegate : public QObject,
                    public MainViewControllerDelegate,
                    public StatusAttachedWindowDelegate,
                    public StatusBarViewDelegate {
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

    void showMainWindow() override;
    void reOpenWindow();
    void miniWindowAction() override;
    void isHiddenWindow() override;
    void changeSelectTypeWithIdStr(const QString& idStr) override;
    void freeUpButtonAction() override;
    void speedUpButtonAction() override;
    // What a click on the program's launcher does: open, raise or hide.
    void applicationShouldHandleReopen();
    void showOrCloseMainWindow() { applicationShouldHandleReopen(); }

    void aboutMenuItemAction();
    void checkUpdateMenuItemAction();
    void onlineHelpMenuItemAction();
    void supportMenuItemAction();
    QMenu* applicationMenu() override;
    void openStatusPanelBelow(QWidget* button) override;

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
    bool observingReopen_ = false;
    QPointer<MainViewController> mainWC_;
    QPointer<StatusAttachedWindow> mainAttachedWindow_;
    StatusBarView* startBarView_ = nullptr;
    SingleInstance* singleInstance_ = nullptr;
    QPointer<AboutViewController> aboutVC_;
    QPointer<QBCheckUpdateViewController> checkUpdateWC_;
    PopWindowController* launcherBubble_ = nullptr;
    QPointer<QMenu> applicationMenu_;
};

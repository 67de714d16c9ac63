#include "app/AppDelegate.h"

#include "platform/Platform.h"
#include "platform/SingleInstance.h"
#include "app/AboutViewController.h"
#include "base/Logging.h"
#include "app/PopWindowController.h"
#include "base/settings/SettingsStore.h"
#include "base/settings/Typefaces.h"
#include "update/InstallRequest.h"
#include "update/QBCheckUpdateViewController.h"
#include "update/QBLinkUrl.h"
#include "ui/PopStatusAttachedWindow.h"
#include "ui/StatusAttachedWindow.h"
#include "statuspanel/SystemActions.h"

#include <QApplication>
#include <QMenu>
#include <QProxyStyle>
#include <QScreen>

namespace {

const QString kBundleIdentifier = QStringLiteral(ZELVORN_APP_ID);

// Tool tips come up after 0.3 seconds.
class ToolTipDelayStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override
    {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return 300;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

AppDelegate::AppDelegate(Options options, QObject* parent) : QObject(parent), options_(options) {}

AppDelegate::~AppDelegate()
{
    delete mainAttachedWindow_;
    delete aboutVC_;
    delete checkUpdateWC_;
    delete applicationMenu_;
}

void AppDelegate::awakeFromNib()
{
    PublicUtilities::writRegularFont(Typefaces::defaultRegular());
    PublicUtilities::writLightFont(Typefaces::defaultLight());
    PublicUtilities::writBoldFont(Typefaces::defaultBold());
}

bool AppDelegate::applicationDidFinishLaunching()
{
    singleInstance_ = new SingleInstance(this);
    if (!singleInstance_->claim(kBundleIdentifier))
        return false;
    connect(singleInstance_, &SingleInstance::activationRequested, this, &AppDelegate::applicationShouldHandleReopen);

    if (qApp && !dynamic_cast<ToolTipDelayStyle*>(QApplication::style()))
        QApplication::setStyle(new ToolTipDelayStyle);
    typeIdStr_ = QStringLiteral("TaskManager");
    firstRunReport();
    showMainWindow();
    addMenuBar();
    return true;
}

void AppDelegate::firstRunReport()
{
    if (SettingsStore::stringValue(QStringLiteral("IsFristTime")) != QLatin1String("0"))
        return;
    InstallRequest::sendInstallRequest();
    SettingsStore::setValue(QStringLiteral("IsFristTime"), QStringLiteral("1"));
}

void AppDelegate::addMenuBar()
{
    startBarView_ = new StatusBarView(options_.trayAvailable, this);
    connect(startBarView_, &StatusBarView::showMainWindowAsked, this, &AppDelegate::showMainWindow);
    connect(startBarView_, &StatusBarView::freeUpAsked, this, &AppDelegate::freeUpButtonAction);
    connect(startBarView_, &StatusBarView::speedUpAsked, this, &AppDelegate::speedUpButtonAction);
    startBarView_->setContextMenu(applicationMenu());
}

QPointF AppDelegate::attachmentPoint() const
{
    const QWidget* main = QApplication::activeWindow();
    if (!main)
        return QPointF(-3, 0);
    return QPointF(main->x() + main->width() / 2.0 - 3, main->y());
}

void AppDelegate::showMainWindow()
{
    if (isOpenMainWindow_)
        return;
    isOpenMainWindow_ = true;

    const QPointF point = attachmentPoint();
    delete mainAttachedWindow_;
    auto* controller = new MainViewController;
    connect(controller, &MainViewController::toolPicked, this, &AppDelegate::changeSelectTypeWithIdStr);
    connect(controller, &MainViewController::miniWindowAsked, this, &AppDelegate::miniWindowAction);
    connect(controller, &MainViewController::quitAsked, this, &AppDelegate::quitApplication);
    connect(controller, &MainViewController::statusPanelAsked, this, &AppDelegate::openStatusPanelBelow);
    controller->setApplicationMenu(applicationMenu());
    controller->setPanelButtonVisible(!options_.trayAvailable);
    mainWC_ = controller;

    auto* window = new StatusAttachedWindow(controller, point, nullptr, 1, 5.0);
    window->setWindowTitle(QStringLiteral("Zelvorn"));
    connect(window, &AttachedWindow::hideAsked, this, &AppDelegate::isHiddenWindow);
    controller->setSuperDelegate(window);
    mainAttachedWindow_ = window;
    controller->changeTabWithidStr(typeIdStr_);

    if (QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->show();
    window->raise();
    window->activateWindow();
    if (launcherBubble_ && launcherBubble_->baseWindow())
        launcherBubble_->baseWindow()->hide();
}

void AppDelegate::reOpenWindow()
{
    showMainWindow();
}

void AppDelegate::miniWindowAction()
{
    isOpenMainWindow_ = false;
    if (mainAttachedWindow_)
        mainAttachedWindow_->hide();
    // Without a tray a small launcher keeps the way back in sight.
    if (!options_.trayAvailable) {
        if (!launcherBubble_) {
            launcherBubble_ = new PopWindowController(this);
            connect(launcherBubble_, &PopWindowController::reOpenWindowAsked, this, &AppDelegate::reOpenWindow);
        }
        launcherBubble_->showWindow();
    }
}

void AppDelegate::isHiddenWindow()
{
    miniWindowAction();
}

void AppDelegate::changeSelectTypeWithIdStr(const QString& idStr)
{
    typeIdStr_ = idStr;
}

void AppDelegate::quitApplication()
{
    QCoreApplication::exit(0);
}

void AppDelegate::freeUpButtonAction()
{
    if (!isOpenMainWindow_) {
        showMainWindow();
        return;
    }
    typeIdStr_ = QStringLiteral("TaskManager");
    if (mainWC_)
        mainWC_->changeTabWithidStr(typeIdStr_);
}

void AppDelegate::speedUpButtonAction()
{
    freeUpButtonAction();
}

void AppDelegate::applicationShouldHandleReopen()
{
    if (!isOpenMainWindow_) {
        reOpenWindow();
        return;
    }
    // The desktop does not tell whether the window is covered: treat an open
    // window as visible and bring it forward.
    if (mainAttachedWindow_) {
        mainAttachedWindow_->show();
        mainAttachedWindow_->showNormal();
        mainAttachedWindow_->raise();
        mainAttachedWindow_->activateWindow();
    }
}

void AppDelegate::runPopUp(QWidget* view, const std::function<void(QDialog*)>& setSuperDelegate)
{
    PopStatusAttachedWindow window(view, attachmentPoint(), nullptr, 1, 5.0);
    if (isOpenMainWindow_)
        window.belongTo(mainAttachedWindow_);
    setSuperDelegate(&window);
    window.centerOnScreen();
    window.exec();
    // The controller outlives this window and is shown again next time.
    view->hide();
    view->setParent(nullptr);
}

void AppDelegate::aboutMenuItemAction()
{
    if (!aboutVC_)
        aboutVC_ = new AboutViewController;
    runPopUp(aboutVC_, [this](QDialog* window) { aboutVC_->setSuperDelegate(window); });
}

void AppDelegate::checkUpdateMenuItemAction()
{
    if (!checkUpdateWC_)
        checkUpdateWC_ = new QBCheckUpdateViewController;
    runPopUp(checkUpdateWC_, [this](QDialog* window) { checkUpdateWC_->setSuperDelegate(window); });
}

void AppDelegate::onlineHelpMenuItemAction()
{
    const QString page = QBLinkUrl::webPage(QStringLiteral("/support/zelvorn-online-help.html"));
    if (!page.isNull())
        SystemActions::openURL(mainWC_, QUrl(page));
}

void AppDelegate::supportMenuItemAction()
{
    const QString page = QBLinkUrl::webPage(QStringLiteral("/support/"));
    if (!page.isNull())
        SystemActions::openURL(mainWC_, QUrl(page));
}

QMenu* AppDelegate::applicationMenu()
{
    if (applicationMenu_)
        return applicationMenu_;
    auto* menu = new QMenu;
    menu->setFont(Typefaces::light(13));
    menu->addAction(tr("打开主窗口"), this, &AppDelegate::showMainWindow);
    menu->addSeparator();
    menu->addAction(tr("关于 Zelvorn"), this, &AppDelegate::aboutMenuItemAction);
    menu->addAction(tr("检查更新…"), this, &AppDelegate::checkUpdateMenuItemAction);
    menu->addAction(tr("在线帮助"), this, &AppDelegate::onlineHelpMenuItemAction);
    menu->addAction(tr("技术支持"), this, &AppDelegate::supportMenuItemAction);
    menu->addSeparator();
    menu->addAction(tr("退出 Zelvorn"), this, [] { QCoreApplication::exit(0); });
    applicationMenu_ = menu;
    return menu;
}

void AppDelegate::openStatusPanelBelow(QWidget* button)
{
    if (startBarView_)
        startBarView_->openPanelBelow(button);
}

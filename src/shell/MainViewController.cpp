/*
 * Runs the main panel: tool buttons and their pages, the user's name and picture, the power menu,
 * and the sound and light pop-ups. The constructor sets up the form, then awakeFromNib does the
 * wiring, and buildTools must fill buttons_ and tools_ before they are styled or looked up. Both
 * maps are keyed by tool id, so a click runs from the button's "toolId" property through
 * changeTabWithidStr to the page, and then on to delegate_. Settings pages, power and the login
 * item go through Platform::current(); window actions go to delegate_ or superDelegate_, either of
 * which may be null.
 */
#include "shell/MainViewController.h"

#include "platform/Bundle.h"
#include "platform/LoginItems.h"
#include "platform/Platform.h"
#include "platform/Power.h"
#include "platform/Preferences.h"
#include "platform/SystemInfo.h"
#include "platform/Workspace.h"
#include "shell/Logging.h"
#include "shell/format/Format.h"
#include "shell/runner/Runner.h"
#include "shell/settings/Typefaces.h"
#include "statuspanel/StatusAttachedWindow.h"
#include "statuspanel/Volume.h"
#include "switches/HightActionVC.h"
#include "taskmanager/TaskManagerViewController.h"
#include "cleanup/CleanUpViewController.h"
#include "ui_MainViewController.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

// The user preference that records the first launch.
const QString kFirstLaunchKey = QStringLiteral("FirstLaunchRecorded");

// Draws in logical units on a pixmap sized in device pixels: side 40 at a ratio of 2 gives 80 by
// 80 pixels that still measure 40 by 40. A picture that cannot be read gives a null pixmap.
QPixmap circularPicture(const QString& path, int side, qreal dpr)
{
    const QImage source(path);
    if (source.isNull())
        return {};
    QPixmap pixmap(QSize(side, side) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    // The inset is half the 0.5 wide border, so the stroke stays inside the pixmap. With side 40
    // the circle runs from 0.25 to 39.75 and its border from 0 to 40.
    circle.addEllipse(QRectF(0.25, 0.25, side - 0.5, side - 0.5));
    painter.setClipPath(circle);
    const QImage scaled = source.scaled(QSize(side, side) * dpr, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    painter.drawImage(QRectF(0, 0, side, side), scaled);
    // The clip follows the same circle as the border and would cut off the outer half of the
    // stroke.
    painter.setClipping(false);
    QPen border(QColor(0, 0, 0, 90));
    border.setWidthF(0.5);
    painter.setPen(border);
    painter.drawPath(circle);
    return pixmap;
}

} // namespace

// The order here is the order in which pages are added to the stack. An id is matched as exact
// text against the buttons' "toolId" property, so a new spelling has to change in the form as
// well.
const QStringList& MainViewController::toolIds()
{
    static const QStringList ids{
        QStringLiteral("Applications"), QStringLiteral("TaskManager"), QStringLiteral("Cleanup"),     QStringLiteral("AppUininstaller"),
        QStringLiteral("SwitchManager"), QStringLiteral("StartupItems"), QStringLiteral("DiskManager"), QStringLiteral("QuickVisit"),
    };
    return ids;
}

MainViewController::MainViewController(QWidget* parent) : QWidget(parent), ui_(new Ui::MainViewController)
{
    ui_->setupUi(this);
    // Leaves the corners outside the rounded shape from paintMainBase see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    awakeFromNib();
}

MainViewController::~MainViewController()
{
    // The pop-ups' views are not always parented while hidden.
    delete soundVC_;
    delete lightVC_;
    // The form object holds pointers; the widgets themselves are children of this one and go with
    // the QWidget base.
    delete ui_;
}

void MainViewController::awakeFromNib()
{
    setUpUser();
    buildTools();
    ui_->tabView->setDelegate(this);
    ui_->tabView->setMiniButAction(true);

    ui_->ShutdownBut->setText(QStringLiteral("    关机"));
    ui_->ShutdownBut->setFont(Typefaces::light(12));
    Bundle& bundle = Platform::current().bundle();
    ui_->ShutdownBut->setIcon(bundle.imageNamed(QStringLiteral("ic_shutdown")).icon());
    ui_->ShutdownBut->setIconSize(QSize(18, 18));
    connect(ui_->ShutdownBut, &QPushButton::clicked, this, &MainViewController::shutdonwButtonAction);
    ui_->powerMenuBut->setArrowType(Qt::DownArrow);
    connect(ui_->powerMenuBut, &QToolButton::clicked, this, &MainViewController::menuToolsButtonAction);

    // Needs the buttons_ filled by buildTools above. Setting "selected" to false here gives the
    // style sheet a value to match before the first selection.
    for (QPushButton* button : std::as_const(buttons_))
        styleToolButton(button, false);
    ui_->userInfoBut->setFlat(true);
    ui_->userLabeBut->setFlat(true);
    connect(ui_->userInfoBut, &QPushButton::clicked, this, &MainViewController::userInfoSetAction);
    connect(ui_->userLabeBut, &QPushButton::clicked, this, &MainViewController::userInfoSetAction);
    ui_->desktopBgButton->setIcon(bundle.imageNamed(QStringLiteral("ic_desktop")).icon());
    ui_->desktopBgButton->setIconSize(QSize(24, 24));
    connect(ui_->desktopBgButton, &QToolButton::clicked, this, &MainViewController::openChangeDesktopBg);

    ui_->titleLabel->setFont(Typefaces::regular(13));
    ui_->nameLabel->setFont(Typefaces::regular(15));
    ui_->greetingLabel->setFont(Typefaces::light(11));
    ui_->greetingLabel->setStyleSheet(QStringLiteral("color: rgb(102, 105, 120);"));

    ui_->menuButton->setIcon(bundle.imageNamed(QStringLiteral("ic_control")).icon());
    ui_->menuButton->setIconSize(QSize(20, 20));
    // The delegate is asked at the click, not now, so it may be set after construction. Without a
    // delegate or a menu the click does nothing.
    connect(ui_->menuButton, &QToolButton::clicked, this, [this] {
        QMenu* menu = delegate_ ? delegate_->applicationMenu() : nullptr;
        if (menu)
            menu->popup(ui_->menuButton->mapToGlobal(QPoint(0, ui_->menuButton->height())));
    });
    ui_->panelButton->setIcon(bundle.imageNamed(QStringLiteral("ic_apps")).icon());
    ui_->panelButton->setIconSize(QSize(20, 20));
    // Stays hidden until setPanelButtonVisible(true).
    ui_->panelButton->hide();
    connect(ui_->panelButton, &QToolButton::clicked, this, [this] {
        if (delegate_) {
            // The middle of the button's lower edge, in screen coordinates.
            const QPoint below = ui_->panelButton->mapToGlobal(QPoint(ui_->panelButton->width() / 2, ui_->panelButton->height()));
            delegate_->openStatusPanelBelow(below);
        }
    });

    ui_->lightBut->setIcon(bundle.imageNamed(QStringLiteral("ic_brightness")).icon());
    ui_->lightBut->setIconSize(QSize(22, 22));
    ui_->soundButton->setIconSize(QSize(22, 22));
    connect(ui_->lightBut, &QToolButton::clicked, this, &MainViewController::openLightView);
    connect(ui_->soundButton, &QToolButton::clicked, this, &MainViewController::openSoundView);

    registerLoginItemOnFirstLaunch();
    // Gives soundButton its first icon, which was left out above because it depends on the volume.
    mouseExitForPopVC();
}

void MainViewController::paintMainBase(QWidget* widget)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(widget->rect()), 8, 8);
    // An alpha of 230 out of 255 is about 90 percent opaque, so a little of what lies behind shows
    // through.
    painter.fillPath(path, QColor(255, 255, 255, 230));
}

void MainViewController::paintEvent(QPaintEvent*)
{
    paintMainBase(this);
}

void MainViewController::setUpUser()
{
    SystemInfo& info = Platform::current().systemInfo();
    ui_->nameLabel->setText(info.loginName());
    const QString picture = info.userPicturePath();
    // Without a picture path the label keeps what the form gave it.
    if (!picture.isNull())
        ui_->userIcon->setPixmap(circularPicture(picture, ui_->userIcon->width(), devicePixelRatioF()));
}

// Works in two passes: the form's buttons are entered in buttons_ under their "toolId" property,
// then one page per entry of toolIds() is made and entered in tools_. A button whose id is not in
// toolIds() would have no page to show.
void MainViewController::buildTools()
{
    const QList<QPushButton*> buttons{ui_->applicationsBut, ui_->taskManagerBut, ui_->cleanupBut, ui_->appUininstallerBut,
                                      ui_->switchManagerBut, ui_->startupItemsBut, ui_->diskManagerBut, ui_->quickVisitBut};
    for (QPushButton* button : buttons) {
        const QString id = button->property("toolId").toString();
        buttons_.insert(id, button);
        connect(button, &QPushButton::clicked, this, [this, button] { selectTypeButtonAction(button); });
    }
    for (const QString& id : toolIds()) {
        QWidget* page = nullptr;
        if (id == QLatin1String("TaskManager"))
            page = new TaskManagerViewController;
        else if (id == QLatin1String("SwitchManager"))
            page = new HightActionVC;
        else if (id == QLatin1String("Cleanup"))
            page = new CleanUpViewController;
        else
            page = new QWidget; // tools still to come are empty pages
        // currentToolId reads the id back from this name.
        page->setObjectName(id);
        tools_.insert(id, page);
        // The stack becomes the page's parent, which is why the destructor does not delete the
        // pages.
        ui_->tab->addWidget(page);
    }
}

void MainViewController::registerLoginItemOnFirstLaunch()
{
    Preferences& preferences = Platform::current().preferences();
    if (preferences.objectForKey(kFirstLaunchKey).toBool())
        return;
    // Recorded before the login item is tried, so this happens once: a later launch does not try
    // again when no installed application was found, nor put back an item the user has removed.
    preferences.setObject(kFirstLaunchKey, true);
    LoginItems& loginItems = Platform::current().loginItems();
    const QString application = loginItems.installedApplication();
    if (!application.isNull())
        loginItems.appendItem(application);
}

void MainViewController::styleToolButton(QPushButton* button, bool selected)
{
    // The title colour and the "tab" background come from the form's style
    // sheet, keyed on the "selected" property.
    button->setProperty("selected", selected);
    // Qt matches property selectors when a widget is polished, so a changed property alone would
    // leave the old look in place.
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->setFont(selected ? Typefaces::regular(13) : Typefaces::light(13));
}

void MainViewController::setPanelButtonVisible(bool visible)
{
    ui_->panelButton->setVisible(visible);
}

// Clears the selection first, so at most one button ends up selected. Page and button are looked
// up separately; an unknown id leaves the current page showing with no button selected.
void MainViewController::changeTabWithidStr(const QString& idStr)
{
    for (QPushButton* button : std::as_const(buttons_))
        styleToolButton(button, false);
    if (QWidget* page = tools_.value(idStr))
        ui_->tab->setCurrentWidget(page);
    if (QPushButton* button = buttons_.value(idStr))
        styleToolButton(button, true);
}

// The page is switched before the delegate hears of it. changeTabWithidStr itself notifies no one,
// so a delegate that calls it in response starts no loop.
void MainViewController::selectTypeButtonAction(QPushButton* sender)
{
    const QString id = sender->property("toolId").toString();
    changeTabWithidStr(id);
    if (delegate_)
        delegate_->changeSelectTypeWithIdStr(id);
}

void MainViewController::miniWindowAction()
{
    if (delegate_)
        delegate_->miniWindowAction();
}

void MainViewController::closeWindowAction()
{
    if (delegate_)
        delegate_->closeMainWindow();
}

// Closes superDelegate_ directly, whereas closeWindowAction leaves the closing to delegate_.
void MainViewController::closeWindow()
{
    if (superDelegate_)
        superDelegate_->close();
}

void MainViewController::userInfoSetAction()
{
    Platform::current().workspace().openSystemSettings(Workspace::SettingsPage::Accounts);
}

void MainViewController::openChangeDesktopBg()
{
    Platform::current().workspace().openSystemSettings(Workspace::SettingsPage::DesktopBackground);
}

// Reached from the shutdown button and from the first entry of the power menu. No confirmation is
// asked here; the result goes to logScriptFailure.
void MainViewController::shutdonwButtonAction()
{
    logScriptFailure(Platform::current().power().shutDown());
}

void MainViewController::sleepButtonAction()
{
    logScriptFailure(Platform::current().power().sleep());
}

void MainViewController::restartButtonAction()
{
    logScriptFailure(Platform::current().power().restart());
}

// Built on first use and kept in powerMenu_. The menu is a child of this widget, so it needs no
// delete of its own.
QMenu* MainViewController::powerMenu()
{
    if (powerMenu_)
        return powerMenu_;
    auto* menu = new QMenu(QStringLiteral("aa"), this);
    menu->setFont(Typefaces::light(14));
    Bundle& bundle = Platform::current().bundle();
    menu->addAction(bundle.imageNamed(QStringLiteral("ic_shutdown")).icon(), QStringLiteral("关机"), this, &MainViewController::shutdonwButtonAction);
    menu->addAction(bundle.imageNamed(QStringLiteral("ic_sleep")).icon(), QStringLiteral("休眠"), this, &MainViewController::sleepButtonAction);
    menu->addAction(bundle.imageNamed(QStringLiteral("ic_restart")).icon(), QStringLiteral("重启"), this, &MainViewController::restartButtonAction);
    powerMenu_ = menu;
    return menu;
}

void MainViewController::menuToolsButtonAction()
{
    QMenu* menu = powerMenu();
    const QWidget* host = window();
    // First item at (x + 130, 48 above the window's bottom).
    const QPoint at = host->geometry().topLeft() + QPoint(130, host->height() - 48);
    // Passing the first action makes Qt place that entry, not the menu's corner, at the point. For
    // a window at (100, 50) that is 700 high, the point is (230, 702).
    menu->popup(at, menu->actions().value(0));
}

QString MainViewController::currentToolId() const
{
    QWidget* current = ui_->tab->currentWidget();
    return current ? current->objectName() : QString();
}

// Reads the property that styleToolButton sets; an unknown id counts as not selected.
bool MainViewController::isToolButtonSelected(const QString& idStr) const
{
    QPushButton* button = buttons_.value(idStr);
    return button && button->property("selected").toBool();
}

TabBarView* MainViewController::tabView() const
{
    return ui_->tabView;
}

QString MainViewController::userName() const
{
    return ui_->nameLabel->text();
}

bool MainViewController::hasUserPicture() const
{
    return !ui_->userIcon->pixmap().isNull();
}

QPushButton* MainViewController::shutdownButton() const
{
    return ui_->ShutdownBut;
}

// One pop-up at a time: the previous host is deleted before the next is made. The point is given
// in this widget's coordinates and mapped to the screen here.
void MainViewController::showPopUp(QWidget* view, const QPoint& at)
{
    delete popUp_;
    auto* host = new PopUpHost(this);
    popUp_ = host;
    host->popUp(view, mapToGlobal(at));
}

void MainViewController::openSoundView()
{
    if (!soundVC_) {
        soundVC_ = new SonderVC;
        soundVC_->setSonderVCDelegate(this);
    }
    // Measured up from the bottom edge, so the pop-up follows the panel's height: at 700 high, y
    // is 478.
    showPopUp(soundVC_, QPoint(60, height() - 222));
    soundVC_->changeSondValue();
}

void MainViewController::openLightView()
{
    // A new light view is made for each opening, so no state carries over from the last one; the
    // sound view is made once and used again.
    delete lightVC_;
    lightVC_ = new LightVC;
    lightVC_->setLightVCDelegate(this);
    showPopUp(lightVC_, QPoint(22, height() - 222));
    lightVC_->changeLightValue();
}

// Picks the sound button's icon from the current master volume and keeps its name in volumeImage_.
// Called directly at the end of awakeFromNib, so it must work with no pop-up open.
void MainViewController::mouseExitForPopVC()
{
    volumeImage_ = volumeImageName(getMasterVolume());
    ui_->soundButton->setIcon(Platform::current().bundle().imageNamed(volumeImage_).icon());
}

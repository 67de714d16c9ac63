/*
 * Builds the main window's content and switches between its tools. The constructor loads the form
 * and then wires it: the user's picture, the tool pages, the buttons and the shortcuts. Buttons
 * and pages are found by the same tool id, and changeTabWithidStr is the one place where page,
 * button style and page refresh change together. Slow readings, such as the volume and the machine
 * model, run on named queues and come back to the widgets later. Window-level wishes such as
 * hiding or quitting leave as signals for the owner to carry out.
 */
#include "app/MainViewController.h"

#include "launchers/AboutThisMac.h"
#include "launchers/QuickVisitViewController.h"
#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "platform/Power.h"
#include "platform/ScriptHost.h"
#include "platform/SystemInfo.h"
#include "platform/Workspace.h"
#include "app/FirstLaunch.h"
#include "base/Dispatch.h"
#include "base/Logging.h"
#include "base/format/Format.h"
#include "base/settings/Typefaces.h"
#include "startup/StartupItemsViewController.h"
#include "ui/StatusAttachedWindow.h"
#include "statuspanel/SystemActions.h"
#include "statuspanel/Volume.h"
#include "switches/HightActionVC.h"
#include "taskmanager/TaskManagerViewController.h"
#include "disk/DiskManagerViewController.h"
#include "launchers/ApplicationsViewController.h"
#include "uninstaller/UninstallViewController.h"
#include "cleanup/CleanUpViewController.h"
#include "ui_MainViewController.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QStyle>

namespace {

// Gives a null pixmap when the file cannot be read as an image; setUpUser relies on that to fall
// back to the initial. The side is in logical pixels: 40 at a ratio of 1.5 makes a pixmap of 60 by
// 60 that is still drawn in coordinates up to 40.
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
    // Inset by half the border's width. With a side of 40 the circle runs from 0.25 to 39.75, and
    // the 0.5 wide pen centred on it reaches 0 and 40 without being cut off.
    circle.addEllipse(QRectF(0.25, 0.25, side - 0.5, side - 0.5));
    painter.setClipPath(circle);
    const QImage scaled = source.scaled(QSize(side, side) * dpr, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    painter.drawImage(QRectF(0, 0, side, side), scaled);
    // The border lies half outside the circle, so the clip has to go first or its outer half would
    // be lost.
    painter.setClipping(false);
    QPen border(QColor(0, 0, 0, 90));
    border.setWidthF(0.5);
    painter.setPen(border);
    painter.drawPath(circle);
    return pixmap;
}

// Without a picture of the user: the initial of the name in the accent
// colour, in the same bordered circle.
QPixmap initialAvatar(const QString& name, int side, qreal dpr)
{
    QPixmap pixmap(QSize(side, side) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(0.25, 0.25, side - 0.5, side - 0.5));
    painter.fillPath(circle, getColor(223, 231, 251, 1));
    // The letter grows with the circle: a side of 40 gives a font size of 18.
    QFont font = Typefaces::regular(side * 0.45);
    painter.setFont(font);
    painter.setPen(getColor(89, 143, 255, 1));
    // An empty name has no first letter, so a question mark takes its place.
    const QString initial = name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
    painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, initial);
    QPen border(QColor(0, 0, 0, 90));
    border.setWidthF(0.5);
    painter.setPen(border);
    painter.drawPath(circle);
    return pixmap;
}

} // namespace

// These ids are also the keys of tools_, the object names of the pages and the values of the
// buttons' "toolId" property. The spelling has to be the same everywhere, odd as it may look, or a
// button finds no page. The list is built once, so the returned reference stays valid.
const QStringList& MainViewController::toolIds()
{
    static const QStringList ids{
        QStringLiteral("Applications"), QStringLiteral("TaskManager"), QStringLiteral("Cleanup"),     QStringLiteral("AppUininstaller"),
        QStringLiteral("SwitchManager"), QStringLiteral("StartupItems"), QStringLiteral("DiskManager"), QStringLiteral("QuickVisit"),
    };
    return ids;
}

// setupUi creates the widgets that awakeFromNib fills and connects, so it has to come first.
MainViewController::MainViewController(QWidget* parent) : QWidget(parent), ui_(new Ui::MainViewController)
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    awakeFromNib();
}

MainViewController::~MainViewController()
{
    // The pop-ups' views are not always parented while hidden.
    delete soundVC_;
    // Both pop-ups are held by QPointer: one that was already destroyed reads as null, and
    // deleting null does nothing.
    delete lightVC_;
    // Frees only the struct of pointers; the form's widgets are children of this view and go with
    // it afterwards.
    delete ui_;
}

// Runs once, from the constructor; a second run would connect every signal twice and build the
// pages again. buildTools comes before the styling loop because it fills buttons_.
void MainViewController::awakeFromNib()
{
    setUpUser();
    buildTools();
    connect(ui_->tabView, &TabBarView::miniWindowAsked, this, &MainViewController::miniWindowAction);
    ui_->tabView->setMiniButAction(true);

    ui_->ShutdownBut->setText(tr("    关机"));
    ui_->ShutdownBut->setFont(Typefaces::light(12));
    Bundle& bundle = Platform::current().bundle();
    ui_->ShutdownBut->setIcon(bundle.imageNamed(QStringLiteral("ic_shutdown")).icon());
    ui_->ShutdownBut->setIconSize(QSize(18, 18));
    connect(ui_->ShutdownBut, &QPushButton::clicked, this, &MainViewController::shutdonwButtonAction);
    ui_->powerMenuBut->setArrowType(Qt::DownArrow);
    connect(ui_->powerMenuBut, &QToolButton::clicked, this, &MainViewController::menuToolsButtonAction);

    // No button starts out selected; the first changeTabWithidStr marks one.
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
    connect(ui_->menuButton, &QToolButton::clicked, this, [this] {
        if (QMenu* menu = applicationMenu_)
            menu->popup(ui_->menuButton->mapToGlobal(QPoint(0, ui_->menuButton->height())));
    });
    ui_->panelButton->setIcon(bundle.imageNamed(QStringLiteral("ic_apps")).icon());
    ui_->panelButton->setIconSize(QSize(20, 20));
    // Hidden until setPanelButtonVisible asks for it.
    ui_->panelButton->hide();
    connect(ui_->panelButton, &QToolButton::clicked, this, [this] { emit statusPanelAsked(ui_->panelButton); });

    ui_->lightBut->setIcon(bundle.imageNamed(QStringLiteral("ic_brightness")).icon());
    ui_->lightBut->setIconSize(QSize(22, 22));
    // The sound button gets no icon here: its image depends on the volume, which mouseExitForPopVC
    // reads at the end of this method.
    ui_->soundButton->setIconSize(QSize(22, 22));
    connect(ui_->lightBut, &QToolButton::clicked, this, &MainViewController::openLightView);
    connect(ui_->soundButton, &QToolButton::clicked, this, &MainViewController::openSoundView);

    // The keys of any window: Ctrl+W hides it as its close button does,
    // Ctrl+Q quits as the menu does.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this), &QShortcut::activated, this, &MainViewController::miniWindowAction);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this, &MainViewController::quitAsked);

    // The login items may be a command (System Events) or a file to write:
    // not the window's work.
    Dispatch::queue(QStringLiteral("loginitems")).async([] { FirstLaunch::registerLoginItem(); });
    disableBrightnessWithoutBacklight();
    // The first volume reading, which gives the sound button its icon once the answer arrives.
    mouseExitForPopVC();
}

// The first lambda does the reading on the queue and captures nothing of the window; only the
// second one touches widgets. Until the answer arrives the brightness button stays enabled.
void MainViewController::disableBrightnessWithoutBacklight()
{
    // Reading the machine may run commands: the answer comes back later.
    Dispatch::onResult(
        Dispatch::queue(QStringLiteral("about")), this, [] { return AboutThisMac::shareInstall().getMacModel(); },
        [this](bool fixedBrightness) {
            if (!fixedBrightness)
                return;
            ui_->lightBut->setEnabled(false);
            ui_->lightBut->setToolTip(AboutThisMac::brightnessToolTip());
        });
}

// Has to be called from the widget's own paintEvent, since it opens a painter on it. The corners
// outside the rounded path are not painted, so they are see-through only on a widget with a
// translucent background, as this one is.
void MainViewController::paintMainBase(QWidget* widget)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(widget->rect()), 8, 8);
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
    QPixmap avatar;
    if (!picture.isNull())
        avatar = circularPicture(picture, ui_->userIcon->width(), devicePixelRatioF());
    // Reached with no picture path as well as with a file that could not be read.
    if (avatar.isNull())
        avatar = initialAvatar(info.loginName(), ui_->userIcon->width(), devicePixelRatioF());
    ui_->userIcon->setPixmap(avatar);
}

// Works in two passes: the first files the form's buttons under their ids, the second creates one
// page for each id in toolIds() order. Both maps must be filled before changeTabWithidStr can
// select anything.
void MainViewController::buildTools()
{
    const QList<QPushButton*> buttons{ui_->applicationsBut, ui_->taskManagerBut, ui_->cleanupBut, ui_->appUininstallerBut,
                                      ui_->switchManagerBut, ui_->startupItemsBut, ui_->diskManagerBut, ui_->quickVisitBut};
    for (QPushButton* button : buttons) {
        // The id is set in the form, not in code; a button without it would be filed under an
        // empty key.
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
        else if (id == QLatin1String("StartupItems"))
            page = new StartupItemsViewController;
        else if (id == QLatin1String("QuickVisit")) {
            auto* quickVisit = new QuickVisitViewController;
            // A tab asked for by this page goes straight to changeTabWithidStr, so toolPicked is
            // not emitted as it is for a tool button.
            connect(quickVisit, &QuickVisitViewController::tabAsked, this, &MainViewController::changeTabWithidStr);
            page = quickVisit;
        }
        else if (id == QLatin1String("DiskManager"))
            page = diskManager_ = new DiskManagerViewController;
        else if (id == QLatin1String("AppUininstaller"))
            page = new UninstallViewController;
        else if (id == QLatin1String("Applications"))
            page = new ApplicationsViewController;
        else if (id == QLatin1String("Cleanup"))
            page = new CleanUpViewController;
        else
            page = new QWidget; // tools still to come are empty pages
        // currentToolId reads the id back from this name.
        page->setObjectName(id);
        tools_.insert(id, page);
        ui_->tab->addWidget(page);
    }
    // The disk page gets its view only after all pages are in place; changeTabWithidStr calls this
    // again if the page is empty when it is opened.
    if (diskManager_)
        diskManager_->createView();
}

void MainViewController::styleToolButton(QPushButton* button, bool selected)
{
    // The title colour and the "tab" background come from the form's style
    // sheet, keyed on the "selected" property.
    button->setProperty("selected", selected);
    // Qt matches style sheet rules on a property when a widget is polished, so a changed value
    // shows only after the style is taken off and put on again.
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->setFont(selected ? Typefaces::regular(13) : Typefaces::light(13));
}

void MainViewController::setApplicationMenu(QMenu* menu)
{
    applicationMenu_ = menu;
}

void MainViewController::setPanelButtonVisible(bool visible)
{
    ui_->panelButton->setVisible(visible);
}

// Clears every button before marking one, so at most one is selected. An id that is not known
// leaves the current page in place but no button selected.
void MainViewController::changeTabWithidStr(const QString& idStr)
{
    for (QPushButton* button : std::as_const(buttons_))
        styleToolButton(button, false);
    if (QWidget* page = tools_.value(idStr))
        ui_->tab->setCurrentWidget(page);
    if (idStr == QLatin1String("DiskManager") && diskManager_ && diskManager_->isEmpty())
        diskManager_->createView();
    if (QPushButton* button = buttons_.value(idStr))
        styleToolButton(button, true);
    // The login items can change outside the program, so the list is read again each time this
    // page is chosen. For other pages, or no page, the cast gives null.
    if (auto* startup = qobject_cast<StartupItemsViewController*>(tools_.value(idStr)))
        startup->updateLoginItemsList();
}

// The path of a user's click: it switches the tab and then reports the pick. A direct call of
// changeTabWithidStr switches without reporting.
void MainViewController::selectTypeButtonAction(QPushButton* sender)
{
    const QString id = sender->property("toolId").toString();
    changeTabWithidStr(id);
    emit toolPicked(id);
}

void MainViewController::miniWindowAction()
{
    emit miniWindowAsked();
}

// Does nothing when no window was set or when it has been destroyed, as the QPointer is null then.
void MainViewController::closeWindow()
{
    if (superDelegate_)
        superDelegate_->close();
}

void MainViewController::userInfoSetAction()
{
    SystemActions::openSettings(this, Workspace::SettingsPage::Accounts);
}

void MainViewController::openChangeDesktopBg()
{
    SystemActions::openSettings(this, Workspace::SettingsPage::DesktopBackground);
}

// The three power actions differ only in the value passed; each hands on askPower_, so one call of
// setPowerQuestion covers them all.
void MainViewController::shutdonwButtonAction()
{
    SystemActions::power(this, SystemActions::PowerAction::ShutDown, askPower_);
}

void MainViewController::sleepButtonAction()
{
    SystemActions::power(this, SystemActions::PowerAction::Sleep, askPower_);
}

void MainViewController::restartButtonAction()
{
    SystemActions::power(this, SystemActions::PowerAction::Restart, askPower_);
}

// Built at the first request and reused afterwards; the view owns it. The shutdown entry has to
// stay first, because menuToolsButtonAction places the menu by its first action.
QMenu* MainViewController::powerMenu()
{
    if (powerMenu_)
        return powerMenu_;
    auto* menu = new QMenu(QStringLiteral("aa"), this);
    menu->setFont(Typefaces::light(14));
    Bundle& bundle = Platform::current().bundle();
    menu->addAction(bundle.imageNamed(QStringLiteral("ic_shutdown")).icon(), tr("关机"), this, &MainViewController::shutdonwButtonAction);
    menu->addAction(bundle.imageNamed(QStringLiteral("ic_sleep")).icon(), tr("睡眠"), this, &MainViewController::sleepButtonAction);
    menu->addAction(bundle.imageNamed(QStringLiteral("ic_restart")).icon(), tr("重启"), this, &MainViewController::restartButtonAction);
    powerMenu_ = menu;
    return menu;
}

void MainViewController::menuToolsButtonAction()
{
    QMenu* menu = powerMenu();
    // The top-level window's geometry is in screen coordinates, as popup() needs. A window at
    // (100, 200) that is 700 high gives the point (230, 852).
    const QWidget* host = window();
    // First item at (x + 130, 48 above the window's bottom).
    const QPoint at = host->geometry().topLeft() + QPoint(130, host->height() - 48);
    // With an action given, popup() puts that action at the point rather than the menu's corner,
    // so the other entries follow below it.
    menu->popup(at, menu->actions().value(0));
}

QString MainViewController::currentToolId() const
{
    QWidget* current = ui_->tab->currentWidget();
    return current ? current->objectName() : QString();
}

// Reads the same property the style sheet uses, so it agrees with what is drawn; an unknown id
// gives false.
bool MainViewController::isToolButtonSelected(const QString& idStr) const
{
    QPushButton* button = buttons_.value(idStr);
    return button && button->property("selected").toBool();
}

QString MainViewController::userName() const
{
    return ui_->nameLabel->text();
}

QPixmap MainViewController::userPicture() const
{
    return ui_->userIcon->pixmap();
}

// Takes the point in this view's coordinates and turns it into a screen position. The previous
// host is deleted first, so two pop-ups are never open through this view at once.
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
        connect(soundVC_, &SonderVC::popUpLeft, this, &MainViewController::mouseExitForPopVC);
    }
    // Measured up from the bottom edge: in a view 640 high the pop-up's top lies at 418.
    showPopUp(soundVC_, QPoint(60, height() - 222));
    soundVC_->changeSondValue();
}

void MainViewController::openLightView()
{
    // The old view goes before the new one is made, so only one exists; at the first opening the
    // pointer is null and nothing is deleted.
    delete lightVC_;
    lightVC_ = new LightVC;
    connect(lightVC_, &LightVC::popUpLeft, this, &MainViewController::mouseExitForPopVC);
    showPopUp(lightVC_, QPoint(22, height() - 222));
    lightVC_->changeLightValue();
}

// Called at the start and whenever either pop-up is left. The count goes up before the reading is
// queued and down when its answer arrives, so with two readings under way isReadingVolume stays
// true until both are back.
void MainViewController::mouseExitForPopVC()
{
    ++volumeReads_;
    Dispatch::onResult(Dispatch::queue(QStringLiteral("audio")), this, [] { return getMasterVolume(); }, [this](double volume) {
        --volumeReads_;
        // The name is kept beside the icon so that volumeButtonImage can tell which image is
        // shown.
        volumeImage_ = volumeImageName(volume);
        ui_->soundButton->setIcon(Platform::current().bundle().imageNamed(volumeImage_).icon());
    });
}

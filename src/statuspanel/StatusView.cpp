#include "statuspanel/StatusView.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "base/Logging.h"
#include "base/Dispatch.h"
#include "statuspanel/Brightness.h"
#include "statuspanel/LightVC.h"
#include "statuspanel/StatusPopBgView.h"
#include "statuspanel/SystemActions.h"
#include "statuspanel/SystemRequests.h"
#include "statuspanel/Volume.h"
#include "switches/HightActionViewController.h"
#include "ui_StatusView.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The status panel's glyphs are drawn light, for its dark background.
constexpr int kActionIcon = 22;

// The captions were sized for two Chinese characters; a longer word (the
// English ones) takes a smaller size rather than being cut.
void fitCaption(QToolButton* button, int iconWidth)
{
    // The panel's style sheet sets the size.
    button->ensurePolished();
    QFont font = button->font();
    const qreal largest = font.pointSizeF();
    const int room = button->width() - iconWidth - 4;
    const auto widthAt = [&](qreal size) {
        font.setPointSizeF(size);
        return QFontMetrics(font).horizontalAdvance(button->text());
    };
    const int width = widthAt(largest);
    if (largest <= 7 || width <= room)
        return;
    // Half a point smaller at a time, down to the first size at 7 or less.
    const auto sizeAt = [largest](int steps) { return largest - 0.5 * steps; };
    const int last = int(std::ceil((largest - 7) * 2));
    // Widths shrink about in proportion to the size: starting at that guess
    // loads the glyphs at two or three sizes rather than at every step.
    int steps = std::clamp(int(std::ceil((largest - largest * room / width) * 2)), 1, last);
    while (steps > 1 && widthAt(sizeAt(steps - 1)) <= room)
        --steps;
    while (steps < last && widthAt(sizeAt(steps)) > room)
        ++steps;
    button->setStyleSheet(QStringLiteral("font-size: %1pt;").arg(sizeAt(steps)));
}

} // namespace

StatusView::StatusView(QWidget* parent, Role role) : QWidget(parent), ui_(new Ui::StatusView)
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    awakeFromNib(role);
    // A rehearsal is never shown; it is made in a window like the panel's.
    if (role == Role::Rehearsal)
        fitCaptions();
}

void StatusView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Here rather than when built: the window the panel is shown in styles it.
    fitCaptions();
}

void StatusView::fitCaptions()
{
    if (captionsFitted_)
        return;
    captionsFitted_ = true;
    for (QToolButton* action : {ui_->setButton, ui_->sleepButton, ui_->restartButton, ui_->shutdownButton, ui_->exitButton})
        fitCaption(action, 0);
    fitCaption(ui_->openMainButton, 18 + 6);
}

StatusView::~StatusView()
{
    // Frees just the struct of pointers; the widgets it names are children of this panel, and
    // QWidget's destructor deletes them.
    delete ui_;
}

void StatusView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    painted_ = true;
    if (std::exchange(readsWaitForPaint_, false))
        Dispatch::main([this] { startReads(); }, this);
}

void StatusView::startReads()
{
    --volumeReads_;
    refreshVolumeImage();
    offerBrightnessOnlyWithBacklight();
    SystemRequests::announcePanelOpened();
}

void StatusView::awakeFromNib(Role role)
{
    Bundle& bundle = Platform::current().bundle();
    ui_->logoLabel->setPixmap(bundle.imageNamed(QStringLiteral("zelvorn")).pixmap(QSize(20, 20), devicePixelRatioF()));
    setIcon(ui_->openMainButton, QStringLiteral("tab_home"), 18);
    setIcon(ui_->setButton, QStringLiteral("tab_setting"), kActionIcon);
    setIcon(ui_->sleepButton, QStringLiteral("tab_sleep"), kActionIcon);
    setIcon(ui_->restartButton, QStringLiteral("tab_restart"), kActionIcon);
    setIcon(ui_->shutdownButton, QStringLiteral("tab_shutdown"), kActionIcon);
    setIcon(ui_->exitButton, QStringLiteral("tab_quit"), kActionIcon);
    setIcon(ui_->lightBut, QStringLiteral("tab_brightness"), 24);
    setIcon(ui_->sonderBut, QStringLiteral("tab_volume"), 24);

    connect(ui_->openMainButton, &QAbstractButton::clicked, this, &StatusView::showMainWindowAsked);
    connect(ui_->setButton, &QAbstractButton::clicked, this, &StatusView::openSetButtonAction);
    connect(ui_->sleepButton, &QAbstractButton::clicked, this, &StatusView::sleepButtonAction);
    connect(ui_->restartButton, &QAbstractButton::clicked, this, &StatusView::restartButtonAction);
    connect(ui_->shutdownButton, &QAbstractButton::clicked, this, &StatusView::shutdownButtonAction);
    connect(ui_->exitButton, &QAbstractButton::clicked, this, &StatusView::exitAppButtonAction);
    connect(ui_->sonderBut, &QAbstractButton::clicked, this, &StatusView::sonderButtonAction);
    connect(ui_->lightBut, &QAbstractButton::clicked, this, &StatusView::lightButtonAction);

    if (role == Role::Rehearsal) {
        switchGrid_ = new HightActionViewController(this, SwitchGrid::Probing::Off);
    } else {
        // The reads and the announcement start once the panel has been
        // painted (a view not shown: a turn later): the threads and programs
        // they start would take the processor from its building and its
        // first paint. They count as on their way from now.
        ++volumeReads_;
        readingBrightness_ = true;
        Dispatch::main([this] {
            if (isVisible() && !painted_)
                readsWaitForPaint_ = true;
            else
                startReads();
        }, this);
        switchGrid_ = new HightActionViewController(this);
    }
    switchGrid_->move(0, height() - kSwitchGridBottomMargin - switchGrid_->height());
    switchGrid_->show();
}

void StatusView::setIcon(QWidget* button, const QString& image, int size)
{
    // The cast gives null for a null pointer or for a widget that is not a button, and the call
    // then does nothing.
    auto* toolButton = qobject_cast<QAbstractButton*>(button);
    if (!toolButton)
        return;
    toolButton->setIcon(Platform::current().bundle().imageNamed(image).icon());
    toolButton->setIconSize(QSize(size, size));
}

void StatusView::openSetButtonAction()
{
    // The panel hides once the settings are on their way; when none can be
    // started it stays, to say so.
    SystemActions::openSettings(this, Workspace::SettingsPage::Main, [this] {
        emit cleanWindowAsked();
    });
}

void StatusView::sleepButtonAction()
{
    SystemActions::power(this, SystemActions::PowerAction::Sleep, askPower_);
}

void StatusView::restartButtonAction()
{
    SystemActions::power(this, SystemActions::PowerAction::Restart, askPower_);
}

void StatusView::shutdownButtonAction()
{
    SystemActions::power(this, SystemActions::PowerAction::ShutDown, askPower_);
}

void StatusView::exitAppButtonAction()
{
    QCoreApplication::exit(0);
}

QAbstractButton* StatusView::brightnessButton() const
{
    return ui_->lightBut;
}

void StatusView::offerBrightnessOnlyWithBacklight()
{
    readingBrightness_ = true;
    Dispatch::onResult(Dispatch::queue(QStringLiteral("displays")), this, [] { return get_brightness() >= 0.0f; }, [this](bool found) {
        readingBrightness_ = false;
        if (found)
            return;
        // Light glyphs on the dark panel: the style's own greying barely
        // shows there.
        const BundleImage glyph = Platform::current().bundle().imageNamed(QStringLiteral("tab_brightness"));
        QIcon icon = ui_->lightBut->icon();
        icon.addPixmap(glyph.tintedPixmap(ui_->lightBut->iconSize(), QColor(0x6E, 0x70, 0x76), devicePixelRatioF()), QIcon::Disabled);
        ui_->lightBut->setIcon(icon);
        ui_->lightBut->setEnabled(false);
        ui_->lightBut->setToolTip(LightVC::noDisplayToolTip());
    });
}

void StatusView::refreshVolumeImage()
{
    // A count and not a flag, because reads can overlap: with two under way, the first result
    // lowers it to 1 and isReadingVolume() stays true until the second. A failed read arrives as 0
    // and so selects the disabled image.
    ++volumeReads_;
    Dispatch::onResult(Dispatch::queue(QStringLiteral("audio")), this, [] { return getMasterVolume(); }, [this](double volume) {
        --volumeReads_;
        volumeImage_ = statusVolumeImageName(volume);
        setIcon(ui_->sonderBut, volumeImage_, 24);
    });
}

StatusPopBgView* StatusView::popUpBackground(int x)
{
    auto* background = new StatusPopBgView(this);
    // In a panel 400 high, y is 257 and the pop-up's lower edge lies at 387, 13 above the bottom.
    background->setGeometry(x, height() - 13 - 130, 32, 130);
    // Light glyphs on the pop-up's dark background.
    QPalette palette = background->palette();
    palette.setColor(QPalette::WindowText, QColor(0xF2, 0xF3, 0xF5));
    background->setPalette(palette);
    return background;
}

void StatusView::sonderButtonAction()
{
    delete volumBgView_;
    volumBgView_ = popUpBackground(61);
    auto* sonder = new SonderVC(volumBgView_);
    connect(sonder, &SonderVC::popUpLeft, this, &StatusView::mouseExitForPopVC);
    sonderVC_ = sonder;
    volumBgView_->show();
    volumBgView_->raise();
    sonder->changeSondValue();
}

void StatusView::lightButtonAction()
{
    delete lightBgView_;
    lightBgView_ = popUpBackground(21);
    auto* light = new LightVC(lightBgView_);
    connect(light, &LightVC::popUpLeft, this, &StatusView::mouseExitForPopVC);
    lightVC_ = light;
    lightBgView_->show();
    lightBgView_->raise();
    light->changeLightValue();
}

void StatusView::mouseExitForPopVC()
{
    // Deleted later: the pop-up that reports the exit is still on the stack.
    if (volumBgView_)
        volumBgView_->deleteLater();
    if (lightBgView_)
        lightBgView_->deleteLater();
    // Cleared at once, because deleteLater leaves the objects alive until the event loop runs and
    // the QPointers would point to them until then. sonderVC_ and lightVC_ clear themselves when
    // the backgrounds are destroyed.
    volumBgView_ = nullptr;
    lightBgView_ = nullptr;
    refreshVolumeImage();
}

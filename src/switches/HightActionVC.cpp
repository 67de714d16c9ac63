/*
 * Binds the ten buttons of the main switch grid and handles Bluetooth (10) and AirPods (9) itself,
 * leaving the first eight to SwitchGrid. A Bluetooth click disables its button and queues the
 * toggle; the observer's signal, a refusal or the wait timer releases it again. AirPods depend on
 * Bluetooth: its probe decides whether they are available, and clicking them while Bluetooth is
 * shown off toggles it first. Blocking work runs on the "switches" queue, and its handlers update
 * the grid.
 */
#include "switches/HightActionVC.h"

#include "base/Dispatch.h"
#include "base/settings/Typefaces.h"
#include "switches/AirPodsConnector.h"
#include "switches/BluetoothPowerObserver.h"
#include "switches/MTBluetooth.h"
#include "switches/SwitchStates.h"
#include "ui_HightActionVC.h"

#include <QLabel>

namespace {

// How long a toggle may go without a reported power change, five seconds, before the button is
// released and the state probed again.
constexpr int kPowerWaitMs = 5000;

// Toggles and AirPods work share this serial queue, so a connection attempt starts only after the
// toggle posted before it has returned.
Dispatch::SerialQueue& queue()
{
    return Dispatch::queue(QStringLiteral("switches"));
}

} // namespace

HightActionVC::HightActionVC(QWidget* parent)
    : SwitchGrid(SwitchPanel::Main, QStringLiteral("Active"), QStringLiteral("Disabled"), parent), ui_(new Ui::HightActionVC)
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("SwitchManager"));
    SwitchButton* buttons[] = {ui_->but_1, ui_->but_2, ui_->but_3, ui_->but_4, ui_->but_5,
                               ui_->but_6, ui_->but_7, ui_->but_8, ui_->but_9, ui_->but_10};
    ImageView* icons[] = {ui_->icon_1, ui_->icon_2, ui_->icon_3, ui_->icon_4, ui_->icon_5,
                          ui_->icon_6, ui_->icon_7, ui_->icon_8, ui_->icon_9, ui_->icon_10};
    QLabel* captions[] = {ui_->caption_1, ui_->caption_2, ui_->caption_3, ui_->caption_4, ui_->caption_5,
                          ui_->caption_6, ui_->caption_7, ui_->caption_8, ui_->caption_9, ui_->caption_10};
    const QFont captionFont = Typefaces::regular(13);
    for (int n = 1; n <= 10; ++n) {
        // Switches count from 1 and the arrays from 0: but_1 is at index 0 and bound as number 1.
        // The three arrays and the handlers below must keep the same order.
        bind(n, buttons[n - 1], icons[n - 1], captions[n - 1]);
        captions[n - 1]->setFont(captionFont);
    }
    ui_->hintLabel->setFont(Typefaces::light(12));
    // A pointer to a base class method converts to one of the derived class, so a single table
    // holds the handlers of both.
    void (HightActionVC::*handlers[])() = {&SwitchGrid::but_1Actton, &SwitchGrid::but_2Actton, &SwitchGrid::but_3Actton,
                                           &SwitchGrid::but_4Actton, &SwitchGrid::but_5Actton, &SwitchGrid::but_6Actton,
                                           &SwitchGrid::but_7Action, &SwitchGrid::but_8Action, &HightActionVC::but_9Action,
                                           &HightActionVC::but_10Action};
    for (int n = 1; n <= 10; ++n)
        connect(button(n), &QAbstractButton::clicked, this, handlers[n - 1]);
    powerWait_.setSingleShot(true);
    powerWait_.setInterval(kPowerWaitMs);
    connect(&powerWait_, &QTimer::timeout, this, [this] {
        bluetoothSettled();
        SwitchStates::shared().refresh({SwitchKind::Bluetooth});
    });
    // AirPods wait for Bluetooth's probe, and are never probed themselves.
    button(9)->setEnabled(false);
    build();
}

HightActionVC::~HightActionVC()
{
    // Frees the struct of pointers; the widgets it names are children in this one's tree and are
    // destroyed with it.
    delete ui_;
}

// The AirPods switch is shown on only if Bluetooth is available and the switch was on already.
// Should Bluetooth become unavailable, it goes off and takes over the same reason.
void HightActionVC::showProbe(const SwitchInfo& info, const SwitchState& state)
{
    SwitchGrid::showProbe(info, state);
    if (info.kind != SwitchKind::Bluetooth)
        return;
    // AirPods go with Bluetooth, and show what the program last did.
    SwitchGrid::showProbe(SwitchCatalog::info(SwitchKind::AirPods), {state.available, state.available && showsOn(9), state.reason});
    if (state.available)
        setBlueTooth();
}

void HightActionVC::setBlueTooth()
{
    // Every probe that finds Bluetooth available comes here; without this test a second observer
    // would have each change handled twice.
    if (powerObserver_)
        return;
    powerObserver_ = new BluetoothPowerObserver(this);
    connect(powerObserver_, &BluetoothPowerObserver::poweredOn, this, &HightActionVC::openBluetooth);
    connect(powerObserver_, &BluetoothPowerObserver::poweredOff, this, &HightActionVC::closeBluetooth);
}

// Ends the wait after a toggle. Stopping an idle timer does nothing, so power changes made
// elsewhere can pass through here as well.
void HightActionVC::bluetoothSettled()
{
    powerWait_.stop();
    holdDisabled(10, false);
}

void HightActionVC::openBluetooth()
{
    showState(10, true);
    bluetoothSettled();
}

void HightActionVC::closeBluetooth()
{
    bluetoothSettled();
    showState(10, false);
}

void HightActionVC::but_10Action()
{
    // Stays disabled until the controller reports its new power state.
    holdDisabled(10, true);
    // Started before the work is queued, so time spent behind earlier jobs counts towards the five
    // seconds.
    powerWait_.start();
    ++busy_;
    Dispatch::onResult(queue(), this, [] { return MTBluetooth::togglePower(); }, [this](const Result& outcome) {
        --busy_;
        // An accepted request is not yet a new power state, so the button stays disabled here and
        // waits for the observer or the timer.
        if (outcome) {
            restoreToolTip(10);
            return;
        }
        // Refused: no notification will come.
        button(10)->setToolTip(refusal(outcome));
        bluetoothSettled();
        SwitchStates::shared().refresh({SwitchKind::Bluetooth});
    });
}

void HightActionVC::but_9Action()
{
    // Bluetooth shown off is switched over first; the queue keeps the order.
    if (!showsOn(10))
        but_10Action();
    // Counts one queued job, lowered again in its handler. A click that also toggles Bluetooth
    // raises it twice, once in but_10Action and once here.
    ++busy_;
    if (showsOn(9)) {
        Dispatch::onResult(queue(), this, [] { return AirPodsConnector::disconnectAirPods(); }, [this](int) {
            --busy_;
            holdDisabled(9, false);
            holdDisabled(10, false);
            showState(9, false);
        });
        return;
    }
    // Shown off and disabled during the attempt; the handler then shows what connectAirPods
    // answered, so false leaves it off.
    showState(9, false);
    holdDisabled(9, true);
    Dispatch::onResult(queue(), this, [] { return AirPodsConnector::connectAirPods(); }, [this](bool connected) {
        --busy_;
        holdDisabled(9, false);
        showState(9, connected);
    });
}

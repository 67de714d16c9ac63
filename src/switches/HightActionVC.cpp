#include "switches/HightActionVC.h"

#include "shell/Dispatch.h"
#include "shell/settings/Typefaces.h"
#include "switches/AirPodsConnector.h"
#include "switches/BluetoothPowerObserver.h"
#include "switches/MTBluetooth.h"
#include "switches/SwitchEngine.h"
#include "ui_HightActionVC.h"

#include <QLabel>
#include <QPointer>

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
    for (int n = 1; n <= 10; ++n) {
        bind(n, buttons[n - 1], icons[n - 1], captions[n - 1]);
        captions[n - 1]->setFont(Typefaces::regular(13));
    }
    ui_->hintLabel->setFont(Typefaces::light(12));
    void (HightActionVC::*handlers[])() = {&SwitchGrid::but_1Actton, &SwitchGrid::but_2Actton, &SwitchGrid::but_3Actton,
                                           &SwitchGrid::but_4Actton, &SwitchGrid::but_5Actton, &SwitchGrid::but_6Actton,
                                           &SwitchGrid::but_7Action, &SwitchGrid::but_8Action, &HightActionVC::but_9Action,
                                           &HightActionVC::but_10Action};
    for (int n = 1; n <= 10; ++n)
        connect(button(n), &QAbstractButton::clicked, this, handlers[n - 1]);
    build();
}

HightActionVC::~HightActionVC()
{
    delete ui_;
}

QString HightActionVC::iconFor(int number, bool on) const
{
    switch (number) {
    case 1:
    case 8:
        return on ? QStringLiteral("ic_about") : QStringLiteral("ic_desktop_on");
    case 2:
        return QStringLiteral("ic_dark");
    case 3:
        return on ? QStringLiteral("ic_hide_on") : QStringLiteral("ic_hide_off");
    case 4:
        return QStringLiteral("ic_screensaver");
    case 5:
        return QStringLiteral("ic_awake");
    case 6:
        return on ? QStringLiteral("ic_disturb_on") : QStringLiteral("ic_disturb_off");
    case 7:
        return on ? QStringLiteral("ic_night_on") : QStringLiteral("ic_night_off");
    case 9:
        return QStringLiteral("ic_airpods");
    default:
        return QStringLiteral("ic_bluetooth");
    }
}

void HightActionVC::build()
{
    // Night shift first, then the screen saver and keep-awake images, the
    // probes, and the gated switches, as the grid has always been built.
    const bool night = passesGate(7);
    const bool disturb = passesGate(6);
    const bool dark = passesGate(2);
    if (!night)
        disableSwitch(7, kTooOld);
    showState(4, false);
    showKeepAwake();
    QList<int> probes;
    if (night)
        probes << 7;
    probes << 1 << 8 << 3;
    if (disturb)
        probes << 6;
    if (dark)
        probes << 2;
    probeAndShow(probes);
    if (!passesGate(4))
        disableSwitch(4, kTooOld);
    else if (!SwitchEngine::isAvailable(SwitchKind::ScreenSaver))
        disableSwitch(4, kUnavailable);
    if (!disturb)
        disableSwitch(6, kTooOld);
    if (!dark)
        disableSwitch(2, kTooOld);
    setBlueTooth();
}

void HightActionVC::setBlueTooth()
{
    const QString reason = MTBluetooth::unavailableReason();
    if (!reason.isNull()) {
        disableSwitch(10, reason);
        disableSwitch(9, reason);
        return;
    }
    showState(10, MTBluetooth::isPower());
    powerObserver_ = new BluetoothPowerObserver(this);
    connect(powerObserver_, &BluetoothPowerObserver::poweredOn, this, &HightActionVC::openBluetooth);
    connect(powerObserver_, &BluetoothPowerObserver::poweredOff, this, &HightActionVC::closeBluetooth);
}

void HightActionVC::openBluetooth()
{
    showState(10, true);
    button(10)->setEnabled(true);
}

void HightActionVC::closeBluetooth()
{
    button(10)->setEnabled(true);
    showState(10, false);
}

void HightActionVC::but_10Action()
{
    // Stays disabled until the controller reports its new power state.
    button(10)->setEnabled(false);
    // A change blocks for a second while the controller settles: not here.
    Dispatch::global(MTBluetooth::togglePower);
}

void HightActionVC::but_9Action()
{
    const bool powerFirst = !showsOn(10);
    if (showsOn(9)) {
        if (powerFirst)
            but_10Action();
        const int closing = AirPodsConnector::disconnectAirPods(
            [this] {
                button(9)->setEnabled(true);
                button(10)->setEnabled(true);
                showState(9, false);
            },
            this);
        if (closing == 0)
            showState(9, false);
        return;
    }
    showState(9, false);
    if (powerFirst)
        button(10)->setEnabled(false);
    button(9)->setEnabled(false);
    QPointer<HightActionVC> self(this);
    Dispatch::global([self, powerFirst] {
        if (powerFirst)
            MTBluetooth::togglePower();
        const bool connected = AirPodsConnector::connectAirPods();
        Dispatch::main(
            [self, connected] {
                if (!self)
                    return;
                self->button(9)->setEnabled(true);
                self->showState(9, connected);
            },
            self.data());
    });
}

#include "switches/HightActionViewController.h"

#include "shell/settings/Typefaces.h"
#include "switches/SwitchEngine.h"
#include "ui_HightActionViewController.h"

#include <QLabel>

HightActionViewController::HightActionViewController(QWidget* parent)
    : SwitchGrid(SwitchPanel::Status, QStringLiteral("tab_Active"), QStringLiteral("tab_Disabled"), parent), ui_(new Ui::HightActionViewController)
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    SwitchButton* buttons[] = {ui_->but_1, ui_->but_2, ui_->but_3, ui_->but_4, ui_->but_5, ui_->but_6, ui_->but_7, ui_->but_8};
    ImageView* icons[] = {ui_->icon_1, ui_->icon_2, ui_->icon_3, ui_->icon_4, ui_->icon_5, ui_->icon_6, ui_->icon_7, ui_->icon_8};
    QLabel* captions[] = {ui_->caption_1, ui_->caption_2, ui_->caption_3, ui_->caption_4,
                          ui_->caption_5, ui_->caption_6, ui_->caption_7, ui_->caption_8};
    void (SwitchGrid::*handlers[])() = {&SwitchGrid::but_1Actton, &SwitchGrid::but_2Actton, &SwitchGrid::but_3Actton,
                                        &SwitchGrid::but_4Actton, &SwitchGrid::but_5Actton, &SwitchGrid::but_6Actton,
                                        &SwitchGrid::but_7Action, &SwitchGrid::but_8Action};
    for (int n = 1; n <= 8; ++n) {
        bind(n, buttons[n - 1], icons[n - 1], captions[n - 1]);
        captions[n - 1]->setFont(Typefaces::light(9));
        connect(buttons[n - 1], &QAbstractButton::clicked, this, handlers[n - 1]);
    }
    build();
}

HightActionViewController::~HightActionViewController()
{
    delete ui_;
}

QString HightActionViewController::iconFor(int number, bool on) const
{
    switch (number) {
    case 1:
        return on ? QStringLiteral("tab_hide_desktop") : QStringLiteral("tab_desktop");
    case 2:
        return on ? QStringLiteral("tab_dark") : QStringLiteral("tab_light");
    case 3:
        return on ? QStringLiteral("tab_unhide") : QStringLiteral("tab_hide");
    case 4:
        return QStringLiteral("tab_screensaver");
    case 5:
        return QStringLiteral("tab_awake");
    case 6:
        return on ? QStringLiteral("tab_notice_close") : QStringLiteral("tab_notice");
    case 7:
        return on ? QStringLiteral("tab_Nighton") : QStringLiteral("tab_Night");
    default:
        return on ? QStringLiteral("tab_hide_desktop") : QStringLiteral("tab_dock");
    }
}

void HightActionViewController::build()
{
    const bool night = passesGate(7);
    if (!night)
        disableSwitch(7, kTooOld);
    showState(4, false);
    showKeepAwake();
    QList<int> probes;
    if (night)
        probes << 7;
    // The status panel applies no version gate to these.
    probes << 1 << 8 << 3 << 6 << 2;
    probeAndShow(probes);
    if (!SwitchEngine::isAvailable(SwitchKind::ScreenSaver))
        disableSwitch(4, kUnavailable);
}

/*
 * Wires the form's eight buttons to the grid. The constructor binds each button, icon and caption
 * to its catalog number, connects the click to the matching handler and then calls build();
 * probing, shown state and toggling all happen in SwitchGrid.
 */
#include "switches/HightActionViewController.h"

#include "base/settings/Typefaces.h"
#include "ui_HightActionViewController.h"

#include <QLabel>

HightActionViewController::HightActionViewController(QWidget* parent, Probing probing)
    : SwitchGrid(SwitchPanel::Status, QStringLiteral("tab_Active"), QStringLiteral("tab_Disabled"), parent, probing)
    , ui_(new Ui::HightActionViewController)
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    SwitchButton* buttons[] = {ui_->but_1, ui_->but_2, ui_->but_3, ui_->but_4, ui_->but_5, ui_->but_6, ui_->but_7, ui_->but_8};
    ImageView* icons[] = {ui_->icon_1, ui_->icon_2, ui_->icon_3, ui_->icon_4, ui_->icon_5, ui_->icon_6, ui_->icon_7, ui_->icon_8};
    QLabel* captions[] = {ui_->caption_1, ui_->caption_2, ui_->caption_3, ui_->caption_4,
                          ui_->caption_5, ui_->caption_6, ui_->caption_7, ui_->caption_8};
    // The arrays run in catalog button order, so index n - 1 goes with number n: handlers[4] is
    // but_5Actton, for keep-awake.
    void (SwitchGrid::*handlers[])() = {&SwitchGrid::but_1Actton, &SwitchGrid::but_2Actton, &SwitchGrid::but_3Actton,
                                        &SwitchGrid::but_4Actton, &SwitchGrid::but_5Actton, &SwitchGrid::but_6Actton,
                                        &SwitchGrid::but_7Action, &SwitchGrid::but_8Action};
    const QFont captionFont = Typefaces::light(9);
    for (int n = 1; n <= 8; ++n) {
        bind(n, buttons[n - 1], icons[n - 1], captions[n - 1]);
        captions[n - 1]->setFont(captionFont);
        connect(buttons[n - 1], &QAbstractButton::clicked, this, handlers[n - 1]);
    }
    // build() skips numbers without a bound button, so it has to come after the loop.
    build();
}

HightActionViewController::~HightActionViewController()
{
    delete ui_;
}

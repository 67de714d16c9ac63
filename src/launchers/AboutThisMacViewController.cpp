/*
 * Fills the About view with the machine's details without holding up the window. The constructor
 * sets up fonts, images and the close button, then starts loadMacInfo(), which reads the machine
 * and writes the report on the "about" queue; showFacts() receives the result, fills the labels
 * and emits loaded().
 */
#include "launchers/AboutThisMacViewController.h"

#include "launchers/AboutThisMac.h"
#include "base/Dispatch.h"
#include "base/settings/Typefaces.h"
#include "ui_AboutThisMacViewController.h"

AboutThisMacViewController::AboutThisMacViewController(QWidget* parent) : QWidget(parent), ui_(new Ui::AboutThisMacViewController)
{
    ui_->setupUi(this);
    ui_->logoView->setImageName(QStringLiteral("ic_about"));
    ui_->versionName->setFont(Typefaces::regular(18));
    ui_->version->setFont(Typefaces::light(12));
    for (QLabel* label : {ui_->modelCaption, ui_->cpuCaption, ui_->memoryCaption, ui_->serialCaption})
        label->setFont(Typefaces::light(12));
    for (QLabel* label : {ui_->compterVerion, ui_->cpuName, ui_->memorySize, ui_->serName})
        label->setFont(Typefaces::regular(12));
    ui_->closeButton->setImageFromFileNormalName(QStringLiteral("btn_pri"), QStringLiteral("btn_pri_press"), QStringLiteral("btn_pri_hover"),
                                                 QStringLiteral("btn_pri_disable"));
    ui_->closeButton->setTextWithName(tr("好的"), 12);
    connect(ui_->closeButton, &QAbstractButton::clicked, this, &AboutThisMacViewController::closeWindow);
    // Comes last because the result is written into the labels that setupUi() made.
    loadMacInfo();
}

AboutThisMacViewController::~AboutThisMacViewController()
{
    delete ui_;
}

void AboutThisMacViewController::closeWindow()
{
    // The QPointer turns null when the dialog is destroyed, so the button then does nothing, as it
    // does before setSuperDelegate() is called.
    if (superDelegate_)
        superDelegate_->close();
}

void AboutThisMacViewController::loadMacInfo()
{
    Dispatch::onResult(
        Dispatch::queue(QStringLiteral("about")), this,
        [] { return AboutThisMac::readAndReport(); },
        [this](const MachineFacts& facts) { showFacts(facts); });
}

void AboutThisMacViewController::showFacts(const MachineFacts& facts)
{
    ui_->versionName->setText(facts.osName);
    ui_->version->setText(facts.osVersion);
    ui_->compterVerion->setText(AboutThisMac::shownValue(facts.model));
    // The tool tip takes the raw value, not the dash: an unknown model gives an empty text, for
    // which Qt shows no tip.
    ui_->compterVerion->setToolTip(facts.model);
    ui_->cpuName->setText(AboutThisMac::shownValue(facts.cpu));
    ui_->cpuName->setToolTip(facts.cpu);
    ui_->memorySize->setText(AboutThisMac::shownValue(AboutThisMac::memorySize(facts)));
    ui_->serName->setText(AboutThisMac::shownValue(facts.serialNumber));
    emit loaded();
}

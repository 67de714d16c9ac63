#include "app/AboutViewController.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "statuspanel/SystemActions.h"
#include "base/format/Format.h"
#include "base/settings/SettingsStore.h"
#include "base/settings/Typefaces.h"
#include "update/QBLinkUrl.h"
#include "ui_AboutWC.h"

#include <QDialog>

AboutViewController::AboutViewController(QWidget* parent) : QWidget(parent), ui_(new Ui::AboutViewController)
{
    ui_->setupUi(this);
    ui_->logoLabel->setPixmap(Platform::current().bundle().imageNamed(QStringLiteral("zelvorn")).pixmap(QSize(64, 64), devicePixelRatioF()));
    ui_->titleLabel->setFont(Typefaces::bold(18));
    ui_->titleLabel->setStyleSheet(QStringLiteral("color: rgb(51, 57, 81);"));
    const qint64 build = SettingsStore::integerValue(SettingsStore::value(QStringLiteral("VersionCheck")));
    ui_->versionLabel->setText(tr("版本 %1 (%2)").arg(QStringLiteral(ZELVORN_VERSION)).arg(build));
    for (QLabel* label : {ui_->versionLabel, ui_->summaryLabel}) {
        label->setFont(Typefaces::light(12));
        label->setStyleSheet(QStringLiteral("color: rgb(102, 105, 120);"));
    }
    const AttributedString link = PublicUtilities::getOpenString(ui_->aboutlink->text());
    ui_->aboutlink->setFont(*link.runs.first().font);
    ui_->aboutlink->setStyleSheet(ui_->aboutlink->styleSheet() + QStringLiteral("QPushButton { color: %1; }").arg(link.runs.first().color->name()));
    ui_->aboutlink->setStyleSheet(ui_->aboutlink->styleSheet() + QStringLiteral("QPushButton { text-align: center; }"));
    connect(ui_->aboutlink, &QPushButton::clicked, this, &AboutViewController::linkButtonAction);

    ui_->closeButton->setImageFromFileNormalName(QStringLiteral("btn_pri"), QStringLiteral("btn_pri_press"), QStringLiteral("btn_pri_hover"),
                                                 QStringLiteral("btn_pri_disable"));
    ui_->closeButton->setTextWithName(tr("好的"), 12);
    connect(ui_->closeButton, &QAbstractButton::clicked, this, &AboutViewController::closeWindow);
}

AboutViewController::~AboutViewController()
{
    delete ui_;
}

QString AboutViewController::productPage()
{
    return QBLinkUrl::webPage(QStringLiteral("/zelvorn.html"));
}

void AboutViewController::closeWindow()
{
    if (superDelegate_)
        superDelegate_->close();
}

void AboutViewController::linkButtonAction()
{
    const QString page = productPage();
    if (!page.isNull())
        SystemActions::openURL(this, QUrl(page));
}

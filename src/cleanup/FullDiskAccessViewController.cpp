/*
 * Dresses the form's labels and two buttons and connects the clicks. One button asks for the
 * system's privacy settings on a background queue; the other closes the dialog that holds this
 * widget. The permission itself is not checked here.
 */
#include "cleanup/FullDiskAccessViewController.h"

#include "cleanup/FullDiskAccessAuthorizer.h"
#include "base/Dispatch.h"
#include "base/Logging.h"
#include "base/settings/Typefaces.h"
#include "ui/TextImageButton.h"
#include "ui_FullDiskAccessViewController.h"

FullDiskAccessViewController::FullDiskAccessViewController(QWidget* parent) : QWidget(parent), ui_(new Ui::FullDiskAccessViewController)
{
    // Must come first: it creates the labels and buttons used below.
    ui_->setupUi(this);
    ui_->titleLabel->setFont(Typefaces::regular(14));
    ui_->messageLabel->setFont(Typefaces::light(12));
    ui_->closeButton->setImageFromFileNormalName(QStringLiteral("btn_sec"), QStringLiteral("btn_sec_press"), QStringLiteral("btn_sec_hover"),
                                                 QStringLiteral("btn_sec_disable"));
    ui_->closeButton->setTextWithName(tr("关闭"), 12);
    ui_->closeButton->setButtonEnabled(true);
    ui_->setButton->setImageFromFileNormalName(QStringLiteral("btn_pri"), QStringLiteral("btn_pri_press"), QStringLiteral("btn_pri_hover"),
                                               QStringLiteral("btn_pri_disable"));
    ui_->setButton->setTextWithName(tr("打开设置"), 12);
    ui_->setButton->setButtonEnabled(true);
    connect(ui_->closeButton, &QAbstractButton::clicked, this, &FullDiskAccessViewController::closeWindow);
    connect(ui_->setButton, &QAbstractButton::clicked, this, &FullDiskAccessViewController::openSetView);
}

FullDiskAccessViewController::~FullDiskAccessViewController()
{
    // Frees only the struct of pointers; the widgets are children of this one and go with it.
    delete ui_;
}

void FullDiskAccessViewController::openSetView()
{
    // The lambda captures nothing, so it may still run after this widget is gone.
    Dispatch::queue(QStringLiteral("workspace")).async([] {
        FullDiskAccessAuthorizer::sharedInstance().requestAuthorization().warnIfFailed(lcCleanup(), "open the privacy settings");
    });
}

void FullDiskAccessViewController::closeWindow()
{
    // The QPointer is null when no dialog was set or it has been destroyed; closing then does
    // nothing.
    if (superDelegate)
        superDelegate->close();
}

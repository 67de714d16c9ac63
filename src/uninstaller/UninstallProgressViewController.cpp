/*
 * Shows one removal run in two stages: a bar with the current path, then an end view with the
 * completion message and its button. Reaching 100 percent switches the stage, and nothing here
 * switches back; the message text is set separately through changeLabel.
 */
#include "uninstaller/UninstallProgressViewController.h"

#include "base/settings/Typefaces.h"
#include "ui_UninstallProgressViewController.h"

#include <QDialog>

UninstallProgressViewController::UninstallProgressViewController(QWidget* parent)
    : QWidget(parent), ui_(new Ui::UninstallProgressViewController)
{
    ui_->setupUi(this);
    ui_->titleLabel->setFont(Typefaces::bold(14));
    ui_->pathLabel->setFont(Typefaces::light(12));
    ui_->messageLabel->setFont(Typefaces::regular(13));
    ui_->progressBar->changeProgressValue(0);
    ui_->endView->hide();
    ui_->okButton->setImageFromFileNormalName(QStringLiteral("btn_sec"), QStringLiteral("btn_sec_press"), QStringLiteral("btn_sec_hover"),
                                              QStringLiteral("btn_sec_disable"));
    ui_->okButton->setTextWithName(tr("好的"), 12);
    ui_->okButton->setButtonEnabled(true);
    connect(ui_->okButton, &QAbstractButton::clicked, this, &UninstallProgressViewController::okButtonAction);
}

UninstallProgressViewController::~UninstallProgressViewController()
{
    delete ui_;
}

void UninstallProgressViewController::changeProgressValue(int percent, const QString& path)
{
    ui_->progressBar->changeProgressValue(float(qMin(percent, 100)));
    // Elided to twice the label's width less 40: a 300 pixel label allows 560 pixels. Cutting the
    // middle keeps both ends of the path.
    ui_->pathLabel->setText(ui_->pathLabel->fontMetrics().elidedText(path, Qt::ElideMiddle, ui_->pathLabel->width() * 2 - 40));
    if (percent >= 100) {
        ui_->titleLabel->setText(tr("卸载完成"));
        ui_->progressView->hide();
        ui_->endView->show();
    }
}

void UninstallProgressViewController::changeLabel(const QString& message)
{
    // Plain text, so that markup characters in a name show as they are.
    ui_->messageLabel->setPlainText(message);
}

void UninstallProgressViewController::okButtonAction()
{
    if (superDelegate_)
        superDelegate_->close();
    emit uninstallEnded();
}

bool UninstallProgressViewController::isShowingEnd() const
{
    // isHidden() looks only at the view's own flag, so this also holds while the window is not on
    // screen.
    return !ui_->endView->isHidden();
}

QString UninstallProgressViewController::message() const
{
    return ui_->messageLabel->toPlainText();
}

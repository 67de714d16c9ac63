/*
 * Shows a removal run and decides how its dialog ends. changeProgressValue() drives the bar, and a
 * value above 99 counts as the end: without failures it closes superDelegate, otherwise the stop
 * button becomes a close button. Hence showFailures() has to come before the final value. While
 * the run goes on, the button calls the delegate.
 */
#include "cleanup/ProgressViewController.h"

#include "shell/settings/Typefaces.h"
#include "ui/QBProgressView.h"
#include "ui/TextImageButton.h"
#include "ui_ProgressViewController.h"

#include <QDialog>

ProgressViewController::ProgressViewController(QWidget* parent) : QWidget(parent), ui_(new Ui::ProgressViewController)
{
    ui_->setupUi(this);
    ui_->titleLabel->setFont(Typefaces::regular(14));
    for (QLabel* label : {ui_->percentLabel, ui_->pathLabel, ui_->failedLabel})
        label->setFont(Typefaces::light(12));
    ui_->progressBar->changeProgressValue(0);
    ui_->percentLabel->setText(QStringLiteral("0%"));
    ui_->stopButton->setImageFromFileNormalName(QStringLiteral("btn_sec"), QStringLiteral("btn_sec_press"), QStringLiteral("btn_sec_hover"),
                                                QStringLiteral("btn_sec_disable"));
    ui_->stopButton->setTextWithName(QStringLiteral("停止"), 12);
    ui_->stopButton->setButtonEnabled(true);
    connect(ui_->stopButton, &QAbstractButton::clicked, this, &ProgressViewController::stopButtonAction);
}

ProgressViewController::~ProgressViewController()
{
    delete ui_;
}

void ProgressViewController::changeProgressValue(qint32 point, const QString& path)
{
    // Long paths keep their end, where the name is.
    ui_->pathLabel->setText(ui_->pathLabel->fontMetrics().elidedText(path, Qt::ElideMiddle, ui_->pathLabel->width()));
    ui_->progressBar->changeProgressValue(float(point));
    ui_->percentLabel->setText(QStringLiteral("%1%").arg(point));
    if (point <= 99)
        return;
    // With 2 failures and point 100 the dialog stays, so that the count can be read; with 0
    // failures it falls through and closes.
    if (failed_ > 0) {
        ui_->titleLabel->setText(QStringLiteral("移除完成"));
        ui_->stopButton->setTextWithName(QStringLiteral("关闭"), 12);
        return;
    }
    if (superDelegate)
        superDelegate->close();
}

void ProgressViewController::showFailures(qint32 failed)
{
    failed_ = failed;
    ui_->failedLabel->setText(QStringLiteral("%1 个项目未能移除").arg(failed));
}

// Reads the bar to tell whether the run is over: at 60, with failures already reported, a click
// still stops the run; at 100 it closes the dialog.
void ProgressViewController::stopButtonAction()
{
    // After a run with failures the button only closes the dialog.
    if (failed_ > 0 && ui_->progressBar->progressValue() > 99) {
        if (superDelegate)
            superDelegate->close();
        return;
    }
    if (delegate)
        delegate->stopRemove();
}

QLabel* ProgressViewController::failedLabel() const
{
    return ui_->failedLabel;
}

/*
 * Shows a running removal and decides how it ends. Once progress passes 99 the view either closes
 * the surrounding dialog or, if failures were reported, stays and turns its stop button into a
 * close button. The failure count is read at that moment, so showFailures has to come before the
 * last changeProgressValue.
 */
#include "cleanup/ProgressViewController.h"

#include "base/settings/Typefaces.h"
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
    ui_->stayedText->setFont(Typefaces::light(12));
    ui_->stayedText->hide();
    ui_->progressBar->changeProgressValue(0);
    ui_->percentLabel->setText(QStringLiteral("0%"));
    ui_->stopButton->setImageFromFileNormalName(QStringLiteral("btn_sec"), QStringLiteral("btn_sec_press"), QStringLiteral("btn_sec_hover"),
                                                QStringLiteral("btn_sec_disable"));
    ui_->stopButton->setTextWithName(tr("停止"), 12);
    ui_->stopButton->setButtonEnabled(true);
    connect(ui_->stopButton, &QAbstractButton::clicked, this, &ProgressViewController::stopButtonAction);
}

ProgressViewController::~ProgressViewController()
{
    // The generated ui object is no QObject child, so nothing else frees it.
    delete ui_;
}

void ProgressViewController::changeProgressValue(qint32 point, const QString& path)
{
    // Long paths keep their end, where the name is.
    ui_->pathLabel->setText(ui_->pathLabel->fontMetrics().elidedText(path, Qt::ElideMiddle, ui_->pathLabel->width()));
    ui_->progressBar->changeProgressValue(float(point));
    ui_->percentLabel->setText(QStringLiteral("%1%").arg(point));
    // Points are whole numbers: 99 still returns here, and 100 goes on to the ending.
    if (point <= 99)
        return;
    if (failed_ > 0) {
        ui_->titleLabel->setText(tr("移除完成"));
        ui_->stopButton->setTextWithName(tr("关闭"), 12);
        return;
    }
    if (superDelegate)
        superDelegate->close();
}

void ProgressViewController::showFailures(const QList<QPair<QString, QString>>& stayed)
{
    // An empty list leaves this at 0, and the dialog then closes itself.
    failed_ = qint32(stayed.size());
    ui_->failedLabel->setText(tr("%n 个项目未能移除", nullptr, int(failed_)));
    QStringList lines;
    for (const auto& [path, why] : stayed)
        lines << QStringLiteral("%1\n    %2").arg(path, why);
    ui_->stayedText->setPlainText(lines.join(QLatin1Char('\n')));
    // The list goes between the path and the buttons.
    const int grow = ui_->stayedText->height() + 12;
    // Room is made only while the list is still hidden, so a second call replaces the text without
    // growing the window again. A list 100 high moves the label and button down by 112 and adds as
    // much to both heights.
    if (ui_->stayedText->isHidden()) {
        for (QWidget* below : {static_cast<QWidget*>(ui_->failedLabel), static_cast<QWidget*>(ui_->stopButton)})
            below->move(below->x(), below->y() + grow);
        resize(width(), height() + grow);
        if (superDelegate)
            superDelegate->resize(superDelegate->width(), superDelegate->height() + grow);
    }
    ui_->stayedText->show();
}

QString ProgressViewController::stayedText() const
{
    return ui_->stayedText->toPlainText();
}

void ProgressViewController::stopButtonAction()
{
    // After a run with failures the button only closes the dialog.
    if (failed_ > 0 && ui_->progressBar->progressValue() > 99) {
        if (superDelegate)
            superDelegate->close();
        return;
    }
    // The view only passes the wish on; it neither closes nor changes its own state here.
    emit stopAsked();
}

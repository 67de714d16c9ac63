#include "update/QBCheckUpdateViewController.h"

#include "base/Dispatch.h"
#include "base/settings/Typefaces.h"
#include "ui_UpdateVersionXib.h"

#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextEdit>

namespace {

// Notes are measured in the system font at 10 points.
QFont noteMeasureFont()
{
    QFont font;
    font.setPointSizeF(10);
    return font;
}

} // namespace

QBCheckUpdateViewController::QBCheckUpdateViewController(QWidget* parent) : QWidget(parent), ui_(new Ui::QBCheckUpdateViewController)
{
    ui_->setupUi(this);
    awakeFromNib();
}

QBCheckUpdateViewController::~QBCheckUpdateViewController()
{
    delete ui_;
}

void QBCheckUpdateViewController::setUpButton(TextImageButton* button, const QString& title, const QString& base)
{
    button->setImageFromFileNormalName(base, base + QStringLiteral("_press"), base + QStringLiteral("_hover"), base + QStringLiteral("_disable"));
    button->setTextWithName(title, 12);
    button->setButtonEnabled(true);
}

void QBCheckUpdateViewController::awakeFromNib()
{
    ui_->titleLabel->setFont(Typefaces::regular(15));
    setUpButton(ui_->loadCloseBut, tr("取消"), QStringLiteral("btn_cancel"));
    setUpButton(ui_->noNetColseBut, tr("关闭"), QStringLiteral("btn_cancel"));
    setUpButton(ui_->noUpdateClose, tr("完成"), QStringLiteral("btn_cancel"));
    setUpButton(ui_->cancelBut, tr("稍后提醒"), QStringLiteral("btn_cancell"));
    setUpButton(ui_->updateBut, tr("安装更新"), QStringLiteral("btn_pri"));
    for (TextImageButton* close : {ui_->loadCloseBut, ui_->noNetColseBut, ui_->noUpdateClose, ui_->cancelBut})
        connect(close, &QAbstractButton::clicked, this, &QBCheckUpdateViewController::closeWindow);
    connect(ui_->updateBut, &QAbstractButton::clicked, this, &QBCheckUpdateViewController::updateClickHereAction);

    ui_->noNetworkView->hide();
    ui_->noUpdateView->hide();
    ui_->haveUpdateView->hide();
    ui_->checkProgressView->show();
    getVersionChange();
    ui_->changeValueScrollView->verticalScrollBar()->setValue(0);
}

void QBCheckUpdateViewController::getVersionChange()
{
    // The network is waited for on a worker; a dialog closed meanwhile
    // never hears back.
    Dispatch::onResult(Dispatch::queue(QStringLiteral("update")), this, [] { return UpdateCheck::fetch(); },
                       [this](const UpdateCheck::FetchResult& fetched) { whatIsNewVersionDiff(UpdateCheck::outcomeOf(fetched, noteMeasureFont())); });
}

void QBCheckUpdateViewController::whatIsNewVersionDiff(const UpdateOutcome& outcome)
{
    ui_->checkProgressView->hide();
    ui_->noNetworkView->setVisible(outcome.area == UpdateOutcome::Area::NoNetwork);
    // A failed check, and a build whose updates come with the system, say so
    // where "up to date" would stand.
    area_ = outcome.area;
    switch (area_) {
    case UpdateOutcome::Area::CheckFailed:
        ui_->noUpdateLabel->setText(QCoreApplication::translate("UpdateCheck", UpdateCheck::kCheckFailedText));
        ui_->noUpdateHint->clear();
        break;
    case UpdateOutcome::Area::FromPackageManager:
        ui_->noUpdateLabel->setText(QCoreApplication::translate("UpdateCheck", UpdateCheck::kPackageManagerText));
        ui_->noUpdateHint->setText(QCoreApplication::translate("UpdateCheck", UpdateCheck::kPackageManagerHint));
        break;
    default:
        ui_->noUpdateLabel->setText(tr("已是最新版本"));
        ui_->noUpdateHint->setText(tr("您正在使用 Zelvorn 的最新版本。"));
        break;
    }
    ui_->noUpdateView->setVisible(area_ == UpdateOutcome::Area::NoUpdate || area_ == UpdateOutcome::Area::CheckFailed
                                  || area_ == UpdateOutcome::Area::FromPackageManager);
    ui_->haveUpdateView->setVisible(outcome.area == UpdateOutcome::Area::NewVersion);

    if (outcome.area == UpdateOutcome::Area::NewVersion) {
        ui_->versionLabel->setText(outcome.message);
        QWidget* content = ui_->showVersionScrollView;
        qDeleteAll(content->findChildren<QTextEdit*>(Qt::FindDirectChildrenOnly));
        content->setGeometry(0, 0, int(outcome.contentWidth), int(outcome.contentHeight));
        for (const UpdateOutcome::Note& note : outcome.notes) {
            auto* line = new QTextEdit(content);
            line->setReadOnly(true);
            line->setFrameShape(QFrame::NoFrame);
            line->setLineWrapMode(QTextEdit::WidgetWidth);
            line->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            line->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            line->document()->setDocumentMargin(2);
            line->setFont(Typefaces::light(13));
            line->setPlainText(note.line);
            line->setToolTip(note.text);
            line->setAutoFillBackground(true);
            line->setBackgroundRole(QPalette::Button);
            line->setGeometry(QRectF(0, note.top, outcome.contentWidth, note.height).toRect());
            line->show();
        }
        ui_->changeValueScrollView->verticalScrollBar()->setValue(0);
    }
    done_ = true;
    Q_EMIT checkFinished();
}

void QBCheckUpdateViewController::closeWindow()
{
    if (superDelegate_)
        superDelegate_->close();
}

void QBCheckUpdateViewController::updateClickHereAction()
{
    closeWindow();
    UpdateCheck::openUpdatePage();
}

QBCheckUpdateViewController::Area QBCheckUpdateViewController::shownArea() const
{
    if (!ui_->noNetworkView->isHidden())
        return Area::NoNetwork;
    if (!ui_->noUpdateView->isHidden()) {
        if (area_ == UpdateOutcome::Area::CheckFailed)
            return Area::CheckFailed;
        return area_ == UpdateOutcome::Area::FromPackageManager ? Area::FromPackageManager : Area::NoUpdate;
    }
    if (!ui_->haveUpdateView->isHidden())
        return Area::NewVersion;
    return Area::Checking;
}

QString QBCheckUpdateViewController::versionMessage() const
{
    return ui_->versionLabel->text();
}

QStringList QBCheckUpdateViewController::noteLines() const
{
    QStringList lines;
    for (const QTextEdit* line : ui_->showVersionScrollView->findChildren<QTextEdit*>(Qt::FindDirectChildrenOnly))
        lines << line->toPlainText();
    return lines;
}

QList<QRectF> QBCheckUpdateViewController::noteFrames() const
{
    QList<QRectF> frames;
    for (const QTextEdit* line : ui_->showVersionScrollView->findChildren<QTextEdit*>(Qt::FindDirectChildrenOnly))
        frames << QRectF(line->geometry());
    return frames;
}

QSize QBCheckUpdateViewController::notesContentSize() const
{
    return ui_->showVersionScrollView->size();
}

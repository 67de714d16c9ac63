/*
 * Shows one volume as a row in a list and starts renaming or erasing it. The owner sets volumeInfo
 * and calls changeValue to fill the row; a click only emits picked. Rename swaps the labels for an
 * edit field, runs a RenameVolume and puts its outcome back into the labels or a note. Erase first
 * checks that it may run, then opens a dialog, and only the dialog's confirmation builds the
 * operation that is started. Handlers that need a volume return early while volumeInfo is null.
 */
#include "disk/DiskBoxViewController.h"

#include "disk/DiskOperations.h"
#include "disk/MakeSureFormatViewController.h"
#include "disk/VolumeOperations.h"
#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "base/Dispatch.h"
#include "base/format/Format.h"
#include "base/settings/Typefaces.h"
#include "ui/PopStatusAttachedWindow.h"
#include "ui/TextImageButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {

Dispatch::SerialQueue& diskQueue()
{
    return Dispatch::queue(QStringLiteral("disk"));
}

TextImageButton* renameButton(const QString& title, QWidget* parent)
{
    auto* button = new TextImageButton(parent);
    button->setImageFromFileNormalName(QStringLiteral("btn_sec"), QStringLiteral("btn_sec_press"), QStringLiteral("btn_sec_hover"),
                                       QStringLiteral("btn_sec_disable"));
    button->setTextWithName(title, 12);
    button->setButtonEnabled(true);
    return button;
}

// "已用 26.40 GB" over "可用 76.68 GB": the figures in the text colour,
// what they are in the secondary one.
QString usageText(const VolumeObj& record)
{
    // The first arg fills %1 with the font and leaves %2 open, so word remains a template that
    // each later arg completes with its text.
    const QString word = QStringLiteral("<span style=\"font-family:'%1'; color:rgb(102,105,120)\">%2</span>")
                             .arg(Typefaces::light(10).family());
    // The figure is escaped because the label renders HTML; the words are this class's own
    // translations and go in as they are.
    const auto line = [&word](const QString& what, const QString& figure) {
        return word.arg(what) + QStringLiteral(" <span style=\"font-family:'%1'; color:rgb(51,57,81)\">%2</span>")
                                    .arg(Typefaces::regular(10).family(), figure.toHtmlEscaped());
    };
    // An unmounted volume shows its total size in place of the used and free figures.
    if (record.volumeMountPoint.isEmpty())
        return word.arg(DiskBoxViewController::tr("未装载")) + QStringLiteral("<br>") + line(DiskBoxViewController::tr("共"), record.volumeTotalSize);
    return line(DiskBoxViewController::tr("已用"), PublicUtilities::longlongDiskSize(record.volumeUsedSizeNum)) + QStringLiteral("<br>")
           + line(DiskBoxViewController::tr("可用"), record.volumeFreeSize);
}

} // namespace

DiskBoxViewController::DiskBoxViewController(QWidget* parent) : QWidget(parent)
{
    setFixedSize(384, 40);
    setCursor(Qt::PointingHandCursor);
    selectBut = new QLabel(this);
    selectBut->setGeometry(10, 12, 16, 16);
    iconImageView = new QLabel(this);
    iconImageView->setGeometry(32, 6, 28, 28);
    nameLabel = new QLabel(this);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    nameLabel->setGeometry(68, 0, 176, 40);
    nameLabel->setFont(Typefaces::regular(13));
    nameLabel->setStyleSheet(QStringLiteral("color: rgb(51, 57, 81);"));
    usedLabel = new QLabel(this);
    usedLabel->setObjectName(QStringLiteral("usedLabel"));
    usedLabel->setGeometry(248, 0, 126, 40);
    usedLabel->setFont(Typefaces::regular(10));
    usedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // usageText returns HTML, so the format is fixed here and not left to detection.
    usedLabel->setTextFormat(Qt::RichText);
    // Overlaps the lower part of nameLabel and shows above it because it is created later with the
    // same parent.
    noteLabel = new QLabel(this);
    noteLabel->setObjectName(QStringLiteral("noteLabel"));
    noteLabel->setGeometry(68, 27, 176, 13);
    noteLabel->setFont(Typefaces::light(9));
    noteLabel->setStyleSheet(QStringLiteral("color: rgb(220, 70, 70);"));
    noteLabel->hide();

    // Covers the area of both text labels, so they have to be hidden while it is open.
    renameView = new QWidget(this);
    renameView->setObjectName(QStringLiteral("renameView"));
    renameView->setGeometry(68, 6, 310, 28);
    renameTextField = new QLineEdit(renameView);
    renameTextField->setObjectName(QStringLiteral("renameTextField"));
    renameTextField->setGeometry(0, 0, 170, 28);
    renameTextField->setFont(Typefaces::regular(12));
    saveButton = renameButton(tr("保存"), renameView);
    saveButton->setGeometry(176, 0, 64, 28);
    cancelButton = renameButton(tr("取消"), renameView);
    cancelButton->setGeometry(244, 0, 64, 28);
    renameView->hide();
    connect(saveButton, &QAbstractButton::clicked, this, &DiskBoxViewController::renameOkButtonAction);
    connect(cancelButton, &QAbstractButton::clicked, this, &DiskBoxViewController::renameCancelButtonAction);
    connect(renameTextField, &QLineEdit::returnPressed, this, &DiskBoxViewController::renameOkButtonAction);
    changeSelectButStart(false);
}

// Call it after volumeInfo is set or its record changes; nothing here watches the record.
void DiskBoxViewController::changeValue()
{
    if (!volumeInfo)
        return;
    // Only starts a query: the type reaches the record later, and the labels below do not wait for
    // it.
    getTypeForVoluem();
    const VolumeObj& record = *volumeInfo;
    // The label may cut the name short, so the tooltip carries it in full.
    nameLabel->setText(nameLabel->fontMetrics().elidedText(record.volumeName, Qt::ElideRight, nameLabel->width()));
    nameLabel->setToolTip(record.volumeName);
    usedLabel->setText(usageText(record));
    iconName_ = DiskRules::iconFor(record);
    iconImageView->setPixmap(Platform::current().bundle().imageNamed(iconName_).pixmap(QSize(28, 28), devicePixelRatioF()));
}

// Sets the mark only and emits nothing, so a listener to picked can call it without causing a
// loop.
void DiskBoxViewController::changeSelectButStart(bool selected)
{
    selected_ = selected;
    const QString image = selected ? QStringLiteral("option_yes") : QStringLiteral("option_no");
    selectBut->setPixmap(Platform::current().bundle().imageNamed(image).pixmap(QSize(16, 16), devicePixelRatioF()));
}

void DiskBoxViewController::mouseDownAction()
{
    emit picked(this);
}

void DiskBoxViewController::getTypeForVoluem()
{
    // The callbacks hold this copy and not the member, so the answer goes to the volume that was
    // asked about even if the box shows another by then.
    const VolumeRef record = volumeInfo;
    // One query at a time on the disk queue: each box reads its own answer.
    Dispatch::onResult(diskQueue(), this, [record] { return DiskOperations::volumeTypeOf(*record); },
                       [record](const QString& type) { record->volumeType = type; });
}

void DiskBoxViewController::showLabels(bool shown)
{
    nameLabel->setVisible(shown);
    usedLabel->setVisible(shown);
}

// An empty note hides the label, which is how an old message is cleared.
void DiskBoxViewController::showNote(const QString& note)
{
    noteLabel->setText(note);
    noteLabel->setToolTip(note);
    noteLabel->setVisible(!note.isEmpty());
}

void DiskBoxViewController::renameButtonAction()
{
    // A message from an earlier attempt would otherwise stay beside the field.
    showNote(QString());
    renameTextField->setText(volumeInfo ? volumeInfo->volumeName : QString());
    showLabels(false);
    renameView->show();
    renameTextField->setFocus();
    // With everything selected, typing replaces the old name at once.
    renameTextField->selectAll();
}

// The typed text needs no reset: renameButtonAction fills the field from the record each time it
// opens.
void DiskBoxViewController::renameCancelButtonAction()
{
    showLabels(true);
    renameView->hide();
}

// Falls back to this box's own volume when no list was set, so the operations get at least one
// entry.
QList<VolumeRef> DiskBoxViewController::listed() const
{
    return listed_.isEmpty() ? QList<VolumeRef>{volumeInfo} : listed_;
}

void DiskBoxViewController::renameOkButtonAction()
{
    renameView->hide();
    if (!volumeInfo) {
        showLabels(true);
        return;
    }
    auto* renaming = new RenameVolume(volumeInfo, listed(), renameTextField->text(), this);
    // Told at once, before the labels come back; a name left blank only
    // closes the field.
    if (const Result refused = renaming->canRun(); !refused.ok()) {
        if (!renaming->nameIsBlank())
            showNote(refused.note());
        showLabels(true);
        // It was never run and no signal was connected, so it can be deleted directly.
        delete renaming;
        return;
    }
    // Connected before run, so that an operation ending at once is still heard. deleteLater is
    // needed because this handler runs while the operation is emitting its signal. The labels stay
    // hidden until showRenamed brings them back.
    connect(renaming, &Operation::finished, this, [this, renaming](const OperationOutcome& outcome) {
        showRenamed(*renaming, outcome);
        renaming->deleteLater();
    });
    renaming->run();
}

// A refusal or a failed item becomes a note. Success takes the new name from the outcome and not
// from the text field, and writes it to the operation's own volume. With neither a refusal nor an
// item, the labels simply return.
void DiskBoxViewController::showRenamed(const RenameVolume& renaming, const OperationOutcome& outcome)
{
    if (outcome.refused()) {
        showNote(outcome.refusal.note());
    } else if (!outcome.items.isEmpty()) {
        const ItemOutcome& item = outcome.items.first();
        if (item.done) {
            renaming.volume()->volumeName = item.detail;
            nameLabel->setText(item.detail);
            nameLabel->setToolTip(item.detail);
        } else {
            showNote(tr("重命名失败：%1").arg(item.reason));
        }
    }
    showLabels(true);
}

void DiskBoxViewController::formatButtonAction()
{
    if (!volumeInfo)
        return;
    // Serves only for the check and the description in the dialog; the erase that runs is created
    // once the user confirms.
    const EraseVolume erase(volumeInfo, listed());
    // Nothing to ask about an erase that may not run.
    if (const Result refused = erase.canRun(); !refused.ok()) {
        showNote(refused.note());
        return;
    }
    // Keeps it to one question per box: a dialog still open from before is closed first.
    if (makeSureFormatVC)
        makeSureFormatVC->close();
    auto* dialog = new MakeSureFormatViewController;
    connect(dialog, &MakeSureFormatViewController::formatConfirmed, this, &DiskBoxViewController::makeSureToFormatSelectVolumeWithName);
    auto* window = new PopStatusAttachedWindow(dialog, QPointF(200, 0), nullptr, 1, 5.0);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->belongTo(this);
    dialog->setSuperDelegate(window);
    dialog->setName(volumeInfo->volumeName, volumeInfo->diskType, erase.description());
    // Stored because formatDialog reaches the dialog through this window, both on confirmation and
    // in the destructor.
    makeSureFormatVC = window;
    window->centerOnScreen();
    window->setWindowModality(Qt::ApplicationModal);
    window->open();
}

DiskBoxViewController::~DiskBoxViewController()
{
    // A question about a volume that left the list has no answer any more;
    // an erase under way keeps its dialog up until it ends.
    if (makeSureFormatVC && !(formatDialog() && formatDialog()->isFormatting()))
        makeSureFormatVC->close();
}

void DiskBoxViewController::makeSureToFormatSelectVolumeWithName(const QString& name, const QString& type)
{
    // Checked again, since the volume may have been taken away while the question was open.
    if (!volumeInfo)
        return;
    // Created without this box as parent, unlike the rename, so destroying the box does not delete
    // a running erase.
    auto* erase = new EraseVolume(volumeInfo, listed());
    erase->choose(name, type);
    // The dialog learns which device to wait for before the erase starts, so it cannot miss the
    // end of a quick one. choose comes first, so the request is read with the name and type
    // already set.
    if (MakeSureFormatViewController* dialog = formatDialog())
        dialog->closeWhenErased(erase->request().device.identifier);
    DiskOperations::startErase(erase);
}

// Null when no window is open or when it hosts some other view, so callers must test the result.
MakeSureFormatViewController* DiskBoxViewController::formatDialog() const
{
    return makeSureFormatVC ? qobject_cast<MakeSureFormatViewController*>(makeSureFormatVC->hostedView()) : nullptr;
}

void DiskBoxViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(247, 248, 255));
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

void DiskBoxViewController::mousePressEvent(QMouseEvent* event)
{
    // Other buttons do nothing here, so a right click does not pick the volume.
    if (event->button() == Qt::LeftButton)
        mouseDownAction();
}

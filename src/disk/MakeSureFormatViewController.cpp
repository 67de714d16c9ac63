/*
 * Runs the dialog from question to finished erase. setName fills it, the type button opens a menu
 * in its own window, and confirming swaps makeSureView for formatView and emits the name and type
 * shown. The caller starts the erase and uses closeWhenErased to have the dialog close afterwards.
 * Whether formatView is hidden is the state that matters: while it is shown, the event filter on
 * the hosting window refuses to close it.
 */
#include "disk/MakeSureFormatViewController.h"

#include "disk/DiskOperations.h"
#include "disk/DiskRules.h"
#include "base/Dispatch.h"
#include "base/format/Format.h"
#include "base/settings/Typefaces.h"
#include "ui/PopStatusAttachedWindow.h"
#include "ui_MakeSureFormatViewController.h"

#include <QKeyEvent>
#include <QTimer>

#include <utility>

MakeSureFormatViewController::MakeSureFormatViewController(QWidget* parent)
    : QWidget(parent), ui_(new Ui::MakeSureFormatViewController)
{
    ui_->setupUi(this);
    ui_->nameLabel->setFont(Typefaces::regular(14));
    ui_->nodeLabel->setFont(Typefaces::light(12));
    for (QWidget* caption : {static_cast<QWidget*>(ui_->nameCaption), static_cast<QWidget*>(ui_->typeCaption),
                             static_cast<QWidget*>(ui_->formatLabel), static_cast<QWidget*>(ui_->typeLabel),
                             static_cast<QWidget*>(ui_->nameTextFiled)})
        caption->setFont(Typefaces::regular(12));
    ui_->okButton->setImageFromFileNormalName(QStringLiteral("btn_pri"), QStringLiteral("btn_pri_press"),
                                              QStringLiteral("btn_pri_hover"), QStringLiteral("btn_pri_disable"));
    ui_->okButton->setTextWithName(tr("继续"), 12);
    ui_->okButton->setButtonEnabled(true);
    ui_->noButton->setImageFromFileNormalName(QStringLiteral("btn_secl_normal"), QStringLiteral("btn_secl_press"),
                                              QStringLiteral("btn_secl_hover"), QStringLiteral("btn_secl_disable"));
    ui_->noButton->setTextWithName(tr("取消"), 12);
    ui_->noButton->setButtonEnabled(true);
    connect(ui_->okButton, &QAbstractButton::clicked, this, &MakeSureFormatViewController::okButtonAction);
    connect(ui_->noButton, &QAbstractButton::clicked, this, &MakeSureFormatViewController::noButtonAction);
    connect(ui_->typeSelectBut, &QPushButton::clicked, this, &MakeSureFormatViewController::openMenuAction);
}

MakeSureFormatViewController::~MakeSureFormatViewController()
{
    // The menu lives in a window of its own, so it is closed explicitly here.
    closeMattachedWindow();
    delete ui_;
}

void MakeSureFormatViewController::setName(const QString& name, const QString& type, const QString& question)
{
    ui_->nameLabel->setText(tr("格式化 '%1'?").arg(name));
    ui_->nodeLabel->setText(question);
    ui_->nameTextFiled->setText(name);
    // Editable once the dialog is up, so the opening click does not land in it.
    ui_->nameTextFiled->setReadOnly(true);
    // The field may be destroyed before this runs, hence the guarded pointer.
    Dispatch::main([field = QPointer<QLineEdit>(ui_->nameTextFiled)] {
        if (field)
            field->setReadOnly(false);
    }, this);

    // A fixed choice is greyed, loses its arrow and cannot open the menu. An NTFS volume thus
    // shows "MS-DOS FAT32" as its only option, while an APFS volume shows its own type.
    const DiskRules::TypeChoice choice = DiskRules::typeChoiceFor(type);
    ui_->typeLabel->setText(choice.word);
    QPalette palette = ui_->typeLabel->palette();
    palette.setColor(QPalette::WindowText, choice.fixed ? QColor::fromRgbF(0.2f, 0.2f, 0.2f) : QColor(Qt::black));
    ui_->typeLabel->setPalette(palette);
    ui_->openImageV->setVisible(!choice.fixed);
    ui_->typeSelectBut->setEnabled(!choice.fixed);
}

void MakeSureFormatViewController::okButtonAction()
{
    closeMattachedWindow();
    // The views are swapped before the signal, so its receivers already find isFormatting() true.
    ui_->makeSureView->hide();
    ui_->formatView->show();
    // exchange returns the old value: false the first time, which emits, and true on later calls,
    // which stay silent.
    if (!std::exchange(confirmed_, true))
        emit formatConfirmed(ui_->nameTextFiled->text(), ui_->typeLabel->text());
}

void MakeSureFormatViewController::closeWhenErased(const QString& volumePath)
{
    // Having this object as context ends the connection with the dialog. Erases of other volumes
    // also arrive here and are dropped by the path comparison.
    connect(&EraseWatch::shared(), &EraseWatch::volumeErased, this, [this, volumePath](const QString& erased) {
        if (erased != volumePath)
            return;
        // Has to precede closeWindow(): while formatView is shown, eventFilter would refuse the
        // close.
        ui_->formatView->hide();
        closeWindow();
    });
}

bool MakeSureFormatViewController::eventFilter(QObject* watched, QEvent* event)
{
    // While the erase runs the dialog stays: neither Escape nor the window's
    // close button takes it away and uncovers the volume's buttons.
    if (watched == superDelegate && isFormatting()) {
        if (event->type() == QEvent::Close) {
            // Ignoring the event tells Qt that the window stays open; returning true keeps the
            // window from handling it and accepting after all.
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MakeSureFormatViewController::noButtonAction()
{
    closeWindow();
}

void MakeSureFormatViewController::openMenuAction()
{
    // One menu at a time; the pointer is null again once the menu is closed or destroyed.
    if (formatTypeVC)
        return;
    formatTypeVC = new FormatTypeViewController;
    connect(formatTypeVC, &FormatTypeViewController::typeChosen, this, &MakeSureFormatViewController::selectFormatbyType);
    connect(formatTypeVC, &FormatTypeViewController::pointerInsideChanged, this, &MakeSureFormatViewController::mouseEixtView);
    // Under the type button: a point of the dialog's window, which the menu
    // maps to the screen itself.
    QWidget* dialogWindow = window();
    QPushButton* button = ui_->typeSelectBut;
    // The middle of the button's lower edge: for a button 100 wide and 24 high, (50, 24) in its
    // own coordinates before mapping.
    const QPoint point = button->mapTo(dialogWindow, QPoint(button->width() / 2, button->height()));
    sortAttachedWindow = new PopStatusAttachedWindow(formatTypeVC, point, dialogWindow, 1, 2);
    // Closing also destroys the window, so each opening builds a new one.
    sortAttachedWindow->setAttribute(Qt::WA_DeleteOnClose);
    sortAttachedWindow->show();
    isPopSortWin = true;
    // Reset for each menu, or a visit to an earlier one would keep the timer below from closing
    // this one.
    mouseEntered_ = false;
    // A menu the pointer never visits goes away by itself.
    QTimer::singleShot(2000, this, [this, menu = formatTypeVC] {
        // The timer belongs to the menu it was started for. If that one closes after 1 s and
        // another opens at 1.5 s, the first timer fires at 2 s, sees a different menu and leaves
        // it alone.
        if (menu && menu == formatTypeVC && !mouseEntered_)
            closeMattachedWindow();
    });
}

void MakeSureFormatViewController::selectFormatbyType(qint32 type)
{
    const QString word = DiskRules::typeWordForRow(type);
    // An unknown row leaves the label as it was, but the menu still closes.
    if (!word.isNull())
        ui_->typeLabel->setText(word);
    closeMattachedWindow();
}

void MakeSureFormatViewController::mouseEixtView(bool inside)
{
    // After a first visit the timer no longer applies, and leaving the menu is what closes it.
    if (inside) {
        mouseEntered_ = true;
        return;
    }
    closeMattachedWindow();
}

void MakeSureFormatViewController::closeMattachedWindow()
{
    isPopSortWin = false;
    // Does nothing without an open menu, so callers need not check.
    if (sortAttachedWindow)
        sortAttachedWindow->close();
    sortAttachedWindow = nullptr;
    // Cleared at once instead of waiting for the window's destruction, so that openMenuAction can
    // build a new menu immediately.
    formatTypeVC = nullptr;
}

void MakeSureFormatViewController::closeWindow()
{
    closeMattachedWindow();
    if (superDelegate)
        superDelegate->close();
}

QString MakeSureFormatViewController::titleText() const { return ui_->nameLabel->text(); }
QString MakeSureFormatViewController::questionText() const { return ui_->nodeLabel->text(); }
QString MakeSureFormatViewController::typeText() const { return ui_->typeLabel->text(); }
QString MakeSureFormatViewController::nameText() const { return ui_->nameTextFiled->text(); }
void MakeSureFormatViewController::setNameText(const QString& name) { ui_->nameTextFiled->setText(name); }
bool MakeSureFormatViewController::nameEditable() const { return !ui_->nameTextFiled->isReadOnly(); }
bool MakeSureFormatViewController::typeChoosable() const { return ui_->typeSelectBut->isEnabled(); }
// isHidden() reads the widget's own flag, so the answer is right even before the dialog is on
// screen.
bool MakeSureFormatViewController::typeArrowShown() const { return !ui_->openImageV->isHidden(); }
QColor MakeSureFormatViewController::typeColor() const { return ui_->typeLabel->palette().color(QPalette::WindowText); }
// There is no separate flag for a running erase; hiding or showing formatView changes what
// eventFilter lets through.
bool MakeSureFormatViewController::isFormatting() const { return !ui_->formatView->isHidden(); }

void MakeSureFormatViewController::setSuperDelegate(AttachedWindow* window)
{
    // The previous window must stop sending its events here before the pointer moves on. Passing
    // null just detaches.
    if (superDelegate)
        superDelegate->removeEventFilter(this);
    superDelegate = window;
    if (window)
        window->installEventFilter(this);
}

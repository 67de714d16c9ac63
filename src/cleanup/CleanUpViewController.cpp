/*
 * Runs the two actions of the cleanup page and shows their dialogs. Cleaning checks the download
 * folder, starts a scan and opens the reused download view in a modal window. Emptying the Trash
 * works on a separate queue and returns to this widget with an outcome, which leads to the
 * permission dialog, a note or plain success. Each action clears the note of the one before.
 */
#include "cleanup/CleanUpViewController.h"

#include "cleanup/DownloadViewController.h"
#include "cleanup/FullDiskAccessAuthorizer.h"
#include "cleanup/FullDiskAccessViewController.h"
#include "cleanup/SystemFolder.h"
#include "base/Dispatch.h"
#include "base/Logging.h"
#include "base/format/Format.h"
#include "ui/PopStatusAttachedWindow.h"
#include "ui_CleanUpViewController.h"

#include <QFileInfo>

namespace {

// Blocks until the dialog closes. The window lives on the stack, and superDelegate, being a
// QPointer, turns null by itself when the window goes.
void runDialog(QWidget* view, QPointer<QDialog>& superDelegate, QWidget* owner)
{
    PopStatusAttachedWindow window(view, QPointF(200, 0), nullptr, 1, 5.0);
    window.belongTo(owner);
    superDelegate = &window;
    window.centerOnScreen();
    window.exec();
    // The controller outlives this window and is shown again next time.
    view->hide();
    // Must happen before the function returns: a view that is still a child of the window would be
    // deleted with it.
    view->setParent(nullptr);
}

} // namespace

CleanUpViewController::CleanUpViewController(QWidget* parent) : QWidget(parent), ui_(new Ui::CleanUpViewController)
{
    ui_->setupUi(this);
    // Text, font and colour all come from the first run of the styled title, so the title must
    // have at least one run with both set.
    for (QPushButton* button : {ui_->cleanBut, ui_->emptyBut}) {
        const AttributedString title = PublicUtilities::getOpenString(button == ui_->cleanBut ? tr("清理") : tr("清空"));
        button->setText(title.string);
        button->setFont(*title.runs.first().font);
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(title.runs.first().color->name()));
    }
    connect(ui_->cleanBut, &QPushButton::clicked, this, &CleanUpViewController::cleanDownload);
    connect(ui_->emptyBut, &QPushButton::clicked, this, &CleanUpViewController::emptyTrash);
}

CleanUpViewController::~CleanUpViewController()
{
    // The view has no parent between dialogs, so nothing else would delete it. The QPointer is
    // null if it was never created.
    delete downloadView_;
    delete ui_;
}

void CleanUpViewController::cleanDownload()
{
    ui_->noteLabel->clear();
    const QString path = DownloadViewController::downloadsPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // Asked before the view is created, so a refused folder is not scanned at all.
    const QString refusal = SystemFolder::whyNotToClean(path);
    if (!refusal.isEmpty()) {
        qCWarning(lcCleanup).noquote() << "Not scanning the download folder:" << path;
        ui_->noteLabel->setText(refusal);
        return;
    }
    // Made on first use and kept, so later openings reuse the same view with a new scan.
    if (!downloadView_)
        downloadView_ = new DownloadViewController;
    // The scan has to start first, because runDialog() does not return until the window closes.
    downloadView_->doScanWithPath(path);
    runDialog(downloadView_, downloadView_->superDelegate, this);
}

void CleanUpViewController::emptyTrash()
{
    ui_->noteLabel->clear();
    // Keeps a second click from queuing another run; the result handler enables the button again.
    ui_->emptyBut->setEnabled(false);
    const qint32 version = PublicUtilities::getSystemVersion();
    // The work lambda captures only the version number, so it touches no widget while on the
    // queue. The handler does the widget changes.
    Dispatch::onResult(
        Dispatch::queue(QStringLiteral("trash")), this, [version] { return FullDiskAccessAuthorizer::emptyTrash(version); },
        [this](const FullDiskAccessAuthorizer::EmptyTrashOutcome& outcome) {
            ui_->emptyBut->setEnabled(true);
            if (outcome.needsFullDiskAccess) {
                // The dialog is modal, so trashEmptied(false) goes out only after the user has
                // closed it.
                showFullDiskAccessDialog();
                emit trashEmptied(false);
                return;
            }
            outcome.result.warnIfFailed(lcCleanup(), "empty the Trash");
            if (!outcome.result) {
                ui_->noteLabel->setText(tr("废纸篓未能清空"));
                ui_->noteLabel->setToolTip(outcome.result.describe());
            }
            emit trashEmptied(outcome.result.ok());
        });
}

void CleanUpViewController::showFullDiskAccessDialog()
{
    auto* dialog = new FullDiskAccessViewController;
    runDialog(dialog, dialog->superDelegate, this);
    // Possible only because runDialog() has taken the dialog out of its stack window.
    delete dialog;
}

QString CleanUpViewController::noteText() const
{
    return ui_->noteLabel->text();
}

DownloadViewController* CleanUpViewController::downloadView() const
{
    // Null until cleanDownload() has first got as far as a scan.
    return downloadView_;
}

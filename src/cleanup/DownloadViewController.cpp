/*
 * Runs a dialog that scans the Downloads folder, shows the result as a tree with tick boxes, and
 * trashes or deletes what is ticked. The scan and the removal runs belong to the controller, which
 * fills and trims tree_ and reports back by signals; the handlers here turn those into reloads,
 * button states and summary text. Two timers poll during a scan, one for the rows and one for the
 * percentage. isScan_, scanRunning_ and isRemove_ decide which clicks count. A tree is let go only
 * after the work on it was told to stop, and its nodes are freed on a worker.
 */
#include "cleanup/DownloadViewController.h"

#include "cleanup/CleanupRemoval.h"
#include "cleanup/FileTreeModel.h"
#include "cleanup/SystemFolder.h"
#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "base/Dispatch.h"
#include "base/settings/Typefaces.h"
#include "ui/PopStatusAttachedWindow.h"
#include "base/format/Format.h"
#include "ui/ConfirmViewController.h"
#include "ui/QBProgressView.h"
#include "ui/TextImageButton.h"
#include "ui/TransientNote.h"
#include "ui_DownloadViewController.h"

#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// How often the tree is rebuilt during a scan. Each rebuild also restores the expanded rows and
// the scroll position, so it costs more than a progress tick and runs less often.
constexpr int kSortIntervalMs = 500;
constexpr int kProgressIntervalMs = 300;
// The tree's two sizes: below the scan controls, and once they are gone
// below the path and its rescan button, which take their place.
const QRect kTreeScanning(24, 88, 552, 300);
// Both rectangles end at the same bottom edge, 88 + 300 = 84 + 304 = 388, so switching moves the
// top by 4 pixels and leaves what lies below alone.
const QRect kTreeFull(24, 84, 552, 304);

// The normal image is passed apart from the base because the two sets are named differently:
// "btn_secl" gives "btn_secl_press" for the pressed state but uses "btn_secl_normal" at rest,
// while "btn_sec" is itself the resting image.
void styleButton(TextImageButton* button, const QString& base, const QString& normal, const QString& title, bool enabled)
{
    button->setImageFromFileNormalName(normal, base + QStringLiteral("_press"), base + QStringLiteral("_hover"), base + QStringLiteral("_disable"));
    button->setTextWithName(title, 12);
    button->setButtonEnabled(enabled);
}

} // namespace

DownloadViewController::DownloadViewController(QWidget* parent)
    : DownloadViewController(std::make_unique<Controller>(), nullptr, parent)
{
}

// The controller is borrowed, not owned. It must outlive this widget, because the destructor still
// calls stopScan() on it.
DownloadViewController::DownloadViewController(Controller& controller, QWidget* parent)
    : DownloadViewController(nullptr, &controller, parent)
{
}

// Both other constructors end here, and exactly one of own and given is set. controller_ is bound
// through ownController_, as own is already moved from by then; this needs ownController_ to be
// declared before controller_, since members are initialised in declaration order.
DownloadViewController::DownloadViewController(std::unique_ptr<Controller> own, Controller* given, QWidget* parent)
    : QWidget(parent), ui_(new Ui::DownloadViewController), ownController_(std::move(own)), controller_(given ? *given : *ownController_),
      model_(new FileTreeModel(this))
{
    ui_->setupUi(this);
    // The model gets the address of tree_'s own root list once and for all. Later scans change the
    // content of tree_ and call reload(), so tree_ itself must stay in place.
    model_->setRootList(&tree_.roots());
    ui_->treeView->setModel(model_);
    QHeaderView* header = ui_->treeView->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(FileTreeModel::Name, QHeaderView::Stretch);
    header->resizeSection(FileTreeModel::CheckBox, 56);
    header->resizeSection(FileTreeModel::Size, 100);
    header->resizeSection(FileTreeModel::OpenFinder, 40);
    ui_->treeView->setTreePosition(FileTreeModel::Name);
    connect(&controller_, &Controller::treeReloadAsked, this, &DownloadViewController::reloadTreeList);
    connect(&controller_, &Controller::selectAllStateChanged, this, &DownloadViewController::changeSelectAllButtonState);
    connect(&controller_, &Controller::removeProgressed, this, &DownloadViewController::changeRemoveProgressWithPoint);
    connect(&controller_, &Controller::removeFailed, this, &DownloadViewController::removeFailedWithItems);
    connect(&controller_, &Controller::scanEnded, this, &DownloadViewController::endProScan);

    ui_->titleLabel->setFont(Typefaces::light(14));
    ui_->percentLabel->setFont(Typefaces::light(12));
    ui_->pathLabel->setFont(Typefaces::light(12));
    ui_->summaryLabel->setFont(Typefaces::light(12));
    ui_->selectAllButton->setFont(Typefaces::regular(12));
    styleButton(ui_->pauseButton, QStringLiteral("btn_sec"), QStringLiteral("btn_sec"), tr("暂停"), true);
    styleButton(ui_->stopButton, QStringLiteral("btn_sec"), QStringLiteral("btn_sec"), tr("停止扫描"), true);
    styleButton(ui_->reScanButton, QStringLiteral("btn_sec"), QStringLiteral("btn_sec"), tr("重新扫描"), true);
    styleButton(ui_->trashButton, QStringLiteral("btn_secl"), QStringLiteral("btn_secl_normal"), tr("移至废纸篓"), false);
    styleButton(ui_->deleteButton, QStringLiteral("btn_secl"), QStringLiteral("btn_secl_normal"), tr("彻底清除"), false);
    ui_->scanProgress->changeProgressValue(0);
    ui_->pathArea->hide();
    showSelectAll(0);

    connect(ui_->pauseButton, &QAbstractButton::clicked, this, &DownloadViewController::pauseButtonAction);
    connect(ui_->stopButton, &QAbstractButton::clicked, this, &DownloadViewController::stopScanButtonAction);
    connect(ui_->reScanButton, &QAbstractButton::clicked, this, &DownloadViewController::reScanButtonAction);
    connect(ui_->selectAllButton, &QAbstractButton::clicked, this, &DownloadViewController::setAllSelectOrNoSelect);
    connect(ui_->trashButton, &QAbstractButton::clicked, this, &DownloadViewController::moveFileToTarsh);
    connect(ui_->deleteButton, &QAbstractButton::clicked, this, &DownloadViewController::deleteFiles);
    connect(ui_->closeButton, &QAbstractButton::clicked, this, &DownloadViewController::closeWindow);
    connect(ui_->treeView, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        FileNode* node = FileTreeModel::nodeAt(index);
        if (index.column() == FileTreeModel::CheckBox)
            clickCheckBox(node);
        else if (index.column() == FileTreeModel::OpenFinder)
            controller_.openFileWithFileNode(node);
    });
    connect(ui_->treeView, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        // expand() in restoreExpansion raises this same signal. Without the flag every reload
        // would look like a user's click and push the folder's tick down over its children again.
        if (!restoringExpansion_)
            controller_.expandNode(FileTreeModel::nodeAt(index), true);
    });
    connect(ui_->treeView, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (!restoringExpansion_)
            controller_.expandNode(FileTreeModel::nodeAt(index), false);
    });
    // A scan that ends early (a file, an empty or unreadable folder) never
    // reaches 100 %; its end is known when its last changes are in.
    connect(&controller_, &Controller::scanFinished, this, [this] {
        if (scanRunning_)
            endProScan();
    });
    // The rows a run took out may have held the selection; a highlight
    // left where no row is would point at nothing.
    connect(&controller_, &Controller::removeFinished, this, [this] {
        ui_->treeView->selectionModel()->clear();
        ui_->treeView->setCurrentIndex({});
        // What is left, now that the run took its items out.
        showSummary();
    });
    connect(&controller_, &Controller::treeChanged, this, [this] {
        // While scanning the timer reloads; a late change still shows.
        if (!scanRunning_)
            reloadTreeList();
    });
}

// The members are still alive while this body runs, so both tree_ and an owned controller are
// there for the stop.
DownloadViewController::~DownloadViewController()
{
    // The scan fills our list: it must stop before the list goes.
    controller_.stopScan();
    delete ui_;
}

QString DownloadViewController::downloadsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

// Prepares the display, then starts the scan. The path is taken as given; the rescan button asks
// SystemFolder about it before calling. The old tree must be let go before tree_ is handed to the
// controller, or the swap would carry off nodes of the new scan.
void DownloadViewController::doScanWithPath(const QString& path)
{
    ui_->pathArea->hide();
    ui_->pathLabel->setText(path);
    ui_->scanArea->show();
    ui_->pauseButton->show();
    ui_->stopButton->show();
    ui_->percentLabel->show();
    ui_->percentLabel->setText(QStringLiteral("0.0%"));
    ui_->scanProgress->changeProgressValue(0);
    ui_->pauseButton->setTextWithName(tr("暂停"), 12);
    setTreeScanning(true);
    // Both timers are created and deleted together, so testing one is enough. A call during a
    // running scan keeps them and adds no second connection.
    if (!sortTimer_) {
        sortTimer_ = new QTimer(this);
        connect(sortTimer_, &QTimer::timeout, this, [this] {
            // False while paused, so the rows stay still until the user goes on.
            if (isScan_)
                reloadTreeList();
        });
        sortTimer_->start(kSortIntervalMs);
        progressTimer_ = new QTimer(this);
        connect(progressTimer_, &QTimer::timeout, this, &DownloadViewController::progressTick);
        progressTimer_->start(kProgressIntervalMs);
    }
    // The two flags differ only during a pause: isScan_ turns false then, while scanRunning_ holds
    // until the scan has ended. Ticks test isScan_, so they are accepted during a pause.
    isScan_ = true;
    scanRunning_ = true;
    ui_->summaryLabel->clear();
    setRemovalButtonsEnabled(false);
    letGoOfTree();
    controller_.eumeAllRootFileNodeWithRootArr(&tree_, path);
}

void DownloadViewController::progressTick()
{
    if (!isScan_)
        return;
    // A negative value carries no percentage, so the display keeps its last figures.
    const float progress = controller_.getProgress();
    if (progress < 0)
        return;
    ui_->scanProgress->changeProgressValue(progress);
    ui_->percentLabel->setText(QString::asprintf("%.1f%%", progress));
    showSummary();
    // The test uses the unrounded value: 99.96 is shown as "100.0%" but does not end the scan yet.
    if (progress >= 100)
        endProScan();
}

// Puts the dialog into its state after a scan, without stopping the controller; callers that cut a
// scan short do that themselves. The reload comes first because the sort timer, which would have
// shown the last rows, is deleted next. A batch applied later still shows through the treeChanged
// handler, as scanRunning_ is false by then.
void DownloadViewController::endScanControls()
{
    reloadTreeList();
    delete sortTimer_;
    sortTimer_ = nullptr;
    delete progressTimer_;
    progressTimer_ = nullptr;
    isScan_ = false;
    scanRunning_ = false;
    ui_->percentLabel->hide();
    ui_->pauseButton->hide();
    ui_->stopButton->hide();
    ui_->scanArea->hide();
    ui_->pathArea->show();
    // Must follow the clearing of scanRunning_, which selects the wording for a finished total
    // instead of a running count.
    showSummary();
    if (!tree_.isEmpty())
        setRemovalButtonsEnabled(true);
}

// Leaves the label as it is when the controller has no scan object. tr() fills in %n itself, so
// the two arg() calls only meet %1 and %2.
void DownloadViewController::showSummary()
{
    const EumeRoot* scan = controller_.eumeRoot();
    if (!scan)
        return;
    // The percentage counts finished top entries only: one large folder
    // holds it at 0 for most of the scan, while these figures grow.
    QString text = tr("%1 %n 项，%2", nullptr, int(scan->seenCount()))
                       .arg(scanRunning_ ? tr("已找到") : tr("共"))
                       .arg(PublicUtilities::longlongDiskSize(qint64(scan->seenBytes())));
    if (const qint64 unreadable = scan->unreadableFolderCount(); unreadable > 0)
        text += tr("；%n 个文件夹无法读取，其内容未计入", nullptr, int(unreadable));
    ui_->summaryLabel->setText(text);
}

QString DownloadViewController::summaryText() const
{
    return ui_->summaryLabel->text();
}

// The end of a scan can be reported by scanEnded, by scanFinished and by a progress tick at 100.
// The first to arrive does the work and clears scanRunning_, and the others return here.
void DownloadViewController::endProScan()
{
    if (!scanRunning_)
        return;
    endScanControls();
    setTreeScanning(false);
    // Shows the box as fully ticked. With an empty tree the state is turned into 0, which also
    // disables the removal buttons again.
    changeSelectAllButtonState(1);
}

// One handler for pausing and going on: pauseScan() is called in both cases, so isScan_ has to
// stay in step with the controller's own state. The reload shows what was found up to the click.
void DownloadViewController::pauseButtonAction()
{
    reloadTreeList();
    isScan_ = !isScan_;
    ui_->pauseButton->setTextWithName(isScan_ ? tr("暂停") : tr("继续"), 12);
    controller_.pauseScan();
}

void DownloadViewController::stopScanButtonAction()
{
    // Comes before stopScan() so that scanRunning_ is already false; a scanFinished that follows
    // the stop then does not run endProScan and leaves the select-all box alone.
    endScanControls();
    controller_.stopScan();
    setTreeScanning(false);
}

void DownloadViewController::reScanButtonAction()
{
    // The setting may have changed since the dialog opened.
    const QString path = downloadsPath();
    // An empty string means the folder may be cleaned. Otherwise the reason is shown and the
    // present tree stays.
    const QString refusal = SystemFolder::whyNotToClean(path);
    if (!refusal.isEmpty()) {
        TransientNote::show(this, refusal);
        return;
    }
    doScanWithPath(path);
}

void DownloadViewController::closeWindow()
{
    ui_->pauseButton->setTextWithName(tr("暂停"), 12);
    scanRunning_ = true; // ends the scan whatever state it is in
    endScanControls();
    controller_.stopScan();
    if (isRemove_) {
        isRemove_ = false;
        controller_.stopRemove();
    }
    // Only after the scan and a removal run were told to stop, since both work on tree_.
    letGoOfTree();
    changeSelectAllButtonState(0);
    setTreeScanning(true);
    if (superDelegate)
        superDelegate->close();
}

// Swapping empties tree_ but keeps its address, which the model holds. The reload must come before
// the worker starts, so that no row refers to a node that is being freed.
void DownloadViewController::letGoOfTree()
{
    FileTree tree;
    tree.swap(tree_);
    reloadTreeList();
    // Freeing a million nodes visits each of them: a worker does it, and
    // the window goes on.
    if (!tree.isEmpty()) {
        Dispatch::global([tree = std::move(tree)]() mutable {
            // Cleared by hand instead of by the lambda's end, because the nodes must be gone
            // before the trim below can give their pages back.
            tree.clear();
#ifdef __GLIBC__
            // The nodes were made on the scan's threads, whose allocator
            // arenas keep freed pages resident; without this every scan
            // left the process a little larger.
            malloc_trim(0);
#endif
        });
    }
}

void DownloadViewController::setTreeScanning(bool scanning)
{
    ui_->treeView->setGeometry(scanning ? kTreeScanning : kTreeFull);
}

// A model reload loses the view's expanded rows and scroll position, so both are put back from
// isExpand and the saved value. The scroll position is set last, since its range depends on the
// rows that are expanded.
void DownloadViewController::reloadTreeList()
{
    const int scroll = ui_->treeView->verticalScrollBar()->value();
    model_->reload();
    restoringExpansion_ = true;
    restoreExpansion({});
    restoringExpansion_ = false;
    ui_->treeView->verticalScrollBar()->setValue(scroll);
}

// Starts from the invalid root index and descends only into expanded nodes that have children. An
// expanded folder inside a collapsed one is not visited and just keeps its isExpand mark.
void DownloadViewController::restoreExpansion(const QModelIndex& parent)
{
    const int rows = model_->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model_->index(row, 0, parent);
        if (FileTreeModel::nodeAt(index)->isExpand && model_->rowCount(index) > 0) {
            ui_->treeView->expand(index);
            restoreExpansion(index);
        }
    }
}

void DownloadViewController::clickCheckBox(FileNode* node)
{
    if (!node || isScan_ || isRemove_ || node->isSystemFile())
        return;
    controller_.toggleNode(node);
}

void DownloadViewController::setAllSelectOrNoSelect()
{
    if (isScan_ || isRemove_)
        return;
    // A partly ticked list (2) becomes fully ticked first; only a fully ticked one (1) is cleared.
    controller_.selectAllFileNode(selectAllButSt_ == 1 ? 0 : 1);
}

// Serves as the controller's signal handler and is also called directly. A partly ticked tree (2)
// enables the removal buttons as well, but during a run they stay disabled whatever the ticks say.
void DownloadViewController::changeSelectAllButtonState(qint32 state)
{
    selectAllButSt_ = tree_.isEmpty() ? 0 : state;
    showSelectAll(selectAllButSt_);
    setRemovalButtonsEnabled(selectAllButSt_ != 0 && !isRemove_);
}

void DownloadViewController::showSelectAll(qint32 state)
{
    const QString image = state == 1 ? QStringLiteral("option_yes") : state == 2 ? QStringLiteral("option_a") : QStringLiteral("option_no");
    ui_->selectAllButton->setIcon(Platform::current().bundle().imageNamed(image).icon());
    // Keeps the image's name on the button, so the state shown can be read back as text.
    ui_->selectAllButton->setProperty("imageName", image);
}

void DownloadViewController::setRemovalButtonsEnabled(bool enabled)
{
    ui_->trashButton->setButtonEnabled(enabled);
    ui_->deleteButton->setButtonEnabled(enabled);
}

void DownloadViewController::moveFileToTarsh()
{
    startRemoval(Controller::Removal::Trash);
}

// Asks before deleting, whereas moving to the Trash starts at once. startRemoval tests the same
// flags again after the answer.
void DownloadViewController::deleteFiles()
{
    if (isScan_ || isRemove_ || tree_.isEmpty())
        return;
    QList<Controller::Gathered> ticked;
    // Uses the controller's own rule for what a run takes, so the question matches the run. A
    // ticked folder with 40 files counts as one item, and its size is added once.
    Controller::gatherNodes(tree_.roots(), nullptr, ticked);
    if (ticked.isEmpty())
        return;
    quint64 bytes = 0;
    for (const Controller::Gathered& item : std::as_const(ticked))
        bytes += item.node->size;
    // Everything starts ticked: one click must not delete a folder for good.
    ConfirmViewController question(tr("彻底清除所选项目？"), CleanupRemoval::deletionText(ticked.size(), bytes), tr("彻底清除"));
    // A handler set in askDeletion_ answers in place of the modal dialog.
    const bool act = askDeletion_ ? askDeletion_(question) : question.runModal();
    if (act)
        startRemoval(Controller::Removal::Delete);
}

void DownloadViewController::startRemoval(Controller::Removal kind)
{
    if (isScan_ || isRemove_ || tree_.isEmpty())
        return;
    // Set before the window opens and the run starts, so a second click finds the run already
    // under way.
    isRemove_ = true;
    setRemovalButtonsEnabled(false);
    // The figures change as items go; they show again at the end.
    ui_->summaryLabel->clear();
    progressView_ = new ProgressViewController;
    connect(progressView_, &ProgressViewController::stopAsked, this, &DownloadViewController::stopRemove);
    auto* window = new PopStatusAttachedWindow(progressView_, QPointF(200, 0), this->window(), 1, 5.0);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Keeps the user from changing the tree behind the progress window. Modality has to be set
    // before show() to take effect.
    window->setWindowModality(Qt::ApplicationModal);
    progressView_->superDelegate = window;
    window->centerOnScreen();
    window->show();
    // The window is up by now, so even the first progress report finds progressView_.
    if (kind == Controller::Removal::Trash)
        controller_.moveFileToTarshWithDic(&tree_.roots());
    else
        controller_.deleteFilesWithDic(&tree_.roots());
}

void DownloadViewController::changeRemoveProgressWithPoint(qint32 point, const QString& path)
{
    if (progressView_)
        progressView_->changeProgressValue(point, path);
    // 100 ends the run; from here on changeSelectAllButtonState may enable the removal buttons
    // again.
    if (point >= 100)
        isRemove_ = false;
}

void DownloadViewController::removeFailedWithItems(const QList<QPair<QString, QString>>& stayed)
{
    // The controller sends this just before the final 100, so the failures reach the view ahead of
    // the end of the run.
    if (progressView_)
        progressView_->showFailures(stayed);
}

void DownloadViewController::stopRemove()
{
    isRemove_ = false;
    controller_.stopRemove();
}

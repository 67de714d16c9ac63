#include "disk/DiskManagerViewController.h"

#include "disk/DiskBoxViewController.h"
#include "disk/DiskOperations.h"
#include "disk/FormatEndViewController.h"
#include "disk/VolumeOperations.h"
#include "disk/WatchMountUnmount.h"
#include "base/Dispatch.h"
#include "base/format/Format.h"
#include "base/settings/Typefaces.h"
#include "ui/PopStatusAttachedWindow.h"
#include "ui/TextImageButton.h"
#include "ui_DiskManagerViewController.h"

#include <QLabel>
#include <QScrollBar>

#include <atomic>

namespace {

// A rebuild that meets a guard asks again this much later.
constexpr double kRetrySeconds = 0.5;

// Inventory reads and mount toggles share this serial queue, so an inventory queued after a toggle
// sees the toggle's outcome.
Dispatch::SerialQueue& diskQueue()
{
    return Dispatch::queue(QStringLiteral("disk"));
}

QLabel* sectionTitle(const QString& text, const QRect& frame, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setFont(Typefaces::light(12));
    title->setStyleSheet(QStringLiteral("color: rgba(51, 57, 81, 0.6); background: transparent;"));
    title->setGeometry(frame);
    title->show();
    return title;
}

} // namespace

DiskManagerViewController::DiskManagerViewController(QWidget* parent)
    : QWidget(parent), ui_(new Ui::DiskManagerViewController)
{
    ui_->setupUi(this);
    scrollView = ui_->scrollView;
    topScrollView = ui_->topScrollView;
    loadProgress = ui_->loadProgress;
    openBut = ui_->openBut;
    mountBut = ui_->mountBut;
    formatBut = ui_->formatBut;
    renameBut = ui_->renameBut;
    ejectBut = ui_->ejectBut;
    ui_->noteLabel->setFont(Typefaces::light(11));
    setUpButton(openBut, tr("打开"), &DiskManagerViewController::openButAction);
    setUpButton(mountBut, tr("装载"), &DiskManagerViewController::mountButAction);
    setUpButton(formatBut, tr("格式化"), &DiskManagerViewController::formatButAction);
    setUpButton(renameBut, tr("重命名"), &DiskManagerViewController::renameButAction);
    setUpButton(ejectBut, tr("推出"), &DiskManagerViewController::ejectButAction);

    watchMu = new WatchMountUnmount(this);
    connect(watchMu, &WatchMountUnmount::volumeMounted, this, &DiskManagerViewController::reLoadVolumes);
    connect(watchMu, &WatchMountUnmount::volumeUnmounted, this, &DiskManagerViewController::reLoadVolumes);
    // The erase may have been started from the view of a window closed since.
    connect(&EraseWatch::shared(), &EraseWatch::volumeErased, this, [this](const QString&, bool ok, const QString& message) {
        const Result outcome = ok ? Result() : Result::failure(message);
        Dispatch::after(1.0, [this, outcome] { showFormatEndWindow(outcome); }, this);
    });
}

DiskManagerViewController::~DiskManagerViewController()
{
    delete ui_;
}

// Buttons start disabled because nothing is selected yet; applyButtonStates enables them once a
// box is chosen.
void DiskManagerViewController::setUpButton(TextImageButton* button, const QString& title, void (DiskManagerViewController::*action)())
{
    button->setButtonEnabled(false);
    button->setImageFromFileNormalName(QStringLiteral("btn_sec"), QStringLiteral("btn_sec_press"), QStringLiteral("btn_sec_hover"),
                                       QStringLiteral("btn_sec_disable"));
    button->setTextWithName(title, 12);
    connect(button, &QAbstractButton::clicked, this, action);
}

bool DiskManagerViewController::isReloadGuardRaised() const
{
    return beginLoad_ || DiskOperations::isErasing();
}

void DiskManagerViewController::createView()
{
    // A rebuild that meets the guard comes back once it is down instead of
    // being lost, so the list ends up showing what is there now.
    if (isReloadGuardRaised()) {
        postponeRebuild();
        return;
    }
    beginLoad_ = true;
    ++generation_;
    clearList();
    loadProgress->show();
    loadProgress->raise();
    loading_ = true;
    enumerate();
}

void DiskManagerViewController::postponeRebuild()
{
    if (rebuildPending_)
        return;
    rebuildPending_ = true;
    Dispatch::after(kRetrySeconds, [this] {
        rebuildPending_ = false;
        createView();
    }, this);
}

void DiskManagerViewController::enumerate()
{
    // The inventory waits on the disk utility; the window does not.
    Dispatch::onResult(diskQueue(), this, [] { return DiskOperations::loadVolumes(); },
                       [this, generation = generation_](const DiskOperations::Listing& listing) {
                           // A later rebuild was queued behind this one and knows more.
                           if (generation != generation_)
                               return;
                           // The enumeration guard of a rebuild just before: an empty
                           // answer would be a lie, so ask again when it is down.
                           if (!listing) {
                               Dispatch::after(kRetrySeconds, [this, generation] {
                                   if (generation == generation_)
                                       enumerate();
                               }, this);
                               return;
                           }
                           if (!listing->ok()) {
                               showUnreadable(listing->message());
                               return;
                           }
                           showVolumes(listing->value());
                       });
}

void DiskManagerViewController::clearList()
{
    for (QWidget* view : std::as_const(allVolumeViews)) {
        view->hide();
        // Deletion waits for the event loop, since a box's own call to its delegate can lead here
        // and the box must outlive that call. Hiding it first takes it off the screen at once.
        view->deleteLater();
    }
    allVolumeViews.clear();
    // The old box still exists until its deferred deletion, so the QPointer would not be null yet.
    // Resetting it keeps the action methods from working on a box that has left the list.
    diskBoxVC = nullptr;
    scrollView->resize(DiskRules::kListWidth, DiskRules::kMinimumListHeight);
}

void DiskManagerViewController::showUnreadable(const QString& reason)
{
    placed({});
    listUnreadable_ = true;
    showNote(tr("无法读取磁盘列表：%1").arg(reason));
    applyButtonStates({});
}

void DiskManagerViewController::placed(const QList<VolumeRef>& records)
{
    clearList();
    loadProgress->hide();
    loading_ = false;
    records_ = records;
    if (listUnreadable_)
        showNote(QString());
    listUnreadable_ = false;
    Dispatch::after(2.0, [this] { beginLoad_ = false; }, this);
}

void DiskManagerViewController::showVolumes(const QList<VolumeRef>& records)
{
    placed(records);
    QList<VolumeRef> builtIn;
    QList<VolumeRef> external;
    for (const VolumeRef& record : records)
        (record->bCanEject ? external : builtIn) << record;
    const DiskRules::ListLayout layout = DiskRules::layoutFor(builtIn.size(), external.size());
    scrollView->resize(DiskRules::kListWidth, layout.height);

    const auto place = [this](const VolumeRef& record, const QRect& frame) {
        auto* box = new DiskBoxViewController(scrollView);
        box->setVolumeInfo(record);
        box->setListedVolumes(records_);
        connect(box, &DiskBoxViewController::picked, this, &DiskManagerViewController::changeSelectWithVolumeInfo);
        box->setGeometry(frame);
        box->show();
        box->changeValue();
        allVolumeViews << box;
        return box;
    };
    allVolumeViews << sectionTitle(tr("内置盘"), layout.builtInTitle, scrollView);
    for (int j = 0; j < builtIn.size(); ++j) {
        DiskBoxViewController* box = place(builtIn[j], layout.builtInBoxes[j]);
        if (j == 0)
            changeSelectWithVolumeInfo(box);
    }
    if (!external.isEmpty()) {
        allVolumeViews << sectionTitle(tr("外接盘"), layout.externalTitle, scrollView);
        for (int j = 0; j < external.size(); ++j)
            place(external[j], layout.externalBoxes[j]);
    }
    // With no built-in volume nothing is selected, and nothing acts on a
    // box of the old list.
    if (!diskBoxVC)
        applyButtonStates({});
    topScrollView->verticalScrollBar()->setValue(0);
    scrollView->update();
}

void DiskManagerViewController::reLoadVolumes()
{
    createView();
}

void DiskManagerViewController::resetBeginload()
{
    beginLoad_ = false;
}

QList<DiskBoxViewController*> DiskManagerViewController::boxes() const
{
    QList<DiskBoxViewController*> result;
    // The list mixes section titles and boxes; qobject_cast gives null for the titles, which drops
    // them.
    for (QWidget* view : allVolumeViews)
        if (auto* box = qobject_cast<DiskBoxViewController*>(view))
            result << box;
    return result;
}

// The box needs a record already, as it is dereferenced below. The marks are updated before the
// buttons, and the button states depend on records_ being current.
void DiskManagerViewController::changeSelectWithVolumeInfo(DiskBoxViewController* box)
{
    diskBoxVC = box;
    for (DiskBoxViewController* other : boxes())
        other->changeSelectButStart(other == box);
    const VolumeObj& record = *box->volume();
    applyButtonStates(DiskRules::buttonStatesFor(record, DiskRules::holdsRunningSystem(record, records_)));
}

// Default states disable all five buttons, which is how showVolumes handles a list without a
// selection. The mount caption changes only when the button is usable, while isMount is always
// replaced, since mountButAction reads it to choose between mounting and unmounting.
void DiskManagerViewController::applyButtonStates(const DiskRules::ButtonStates& states)
{
    openBut->setButtonEnabled(states.open);
    mountBut->setButtonEnabled(states.mount);
    formatBut->setButtonEnabled(states.format);
    renameBut->setButtonEnabled(states.rename);
    ejectBut->setButtonEnabled(states.eject);
    if (states.mount)
        mountBut->setTextWithName(states.mountTitle(), 12);
    isMount = states.isMount;
}

void DiskManagerViewController::showNote(const QString& text)
{
    ui_->noteLabel->setText(text);
}

QString DiskManagerViewController::note() const
{
    return ui_->noteLabel->text();
}

bool DiskManagerViewController::isLoading() const
{
    // isHidden reports the bar's own hidden state, so the answer holds even while the window is
    // not on screen; isVisible would also depend on the parents.
    return !loadProgress->isHidden();
}

void DiskManagerViewController::openButAction()
{
    if (!diskBoxVC || !openBut->buttonEnabled())
        return;
    DiskOperations::openInFileManager(diskBoxVC->volume()->volumeMountPoint);
}

void DiskManagerViewController::mountButAction()
{
    if (!diskBoxVC || !mountBut->buttonEnabled())
        return;
    const VolumeRef record = diskBoxVC->volume();
    if (record->volumePath.isEmpty())
        return;
    const bool wasMounted = isMount;
    auto* toggling = new MountVolume(record, records_, wasMounted ? MountVolume::Direction::Unmount : MountVolume::Direction::Mount, this);
    isMount = !isMount;
    showNote(QString());
    connect(toggling, &Operation::finished, this, [this, wasMounted, toggling](const OperationOutcome& outcome) {
        if (!outcome.succeeded()) {
            isMount = wasMounted;
            const QString reason = VolumeOperation::reasonOf(outcome);
            showNote(outcome.refused() ? reason : (wasMounted ? tr("卸载失败：") : tr("装载失败：")) + reason);
        }
        toggling->deleteLater();
        resetBeginload();
        createView();
    });
    toggling->run();
}

void DiskManagerViewController::formatButAction()
{
    if (diskBoxVC && formatBut->buttonEnabled())
        diskBoxVC->formatButtonAction();
}

void DiskManagerViewController::renameButAction()
{
    if (diskBoxVC && renameBut->buttonEnabled())
        diskBoxVC->renameButtonAction();
}

void DiskManagerViewController::ejectButAction()
{
    if (!diskBoxVC || !ejectBut->buttonEnabled())
        return;
    const VolumeRef record = diskBoxVC->volume();
    if (record->volumePath.isEmpty())
        return;
    // The manager, not the box, waits: the list may be rebuilt meanwhile.
    auto* ejecting = new EjectVolume(record, records_, this);
    connect(ejecting, &Operation::finished, this, [this, ejecting](const OperationOutcome& outcome) {
        ejecting->deleteLater();
        if (outcome.refused())
            showNote(outcome.refusal.note());
        else
            ejectButtonActionisS(outcome.succeeded(), ejecting->volume()->volumeName);
    });
    ejecting->run();
}

void DiskManagerViewController::ejectButtonActionisS(bool ejected, const QString& volumeName)
{
    resetBeginload();
    createView();
    if (const auto notice = DiskRules::ejectNotice(ejected, volumeName, PublicUtilities::getSystemVersion()))
        DiskOperations::showNotice(*notice);
}

void DiskManagerViewController::showFormatEndWindow(const Result& outcome)
{
    resetBeginload();
    reLoadVolumes();
    if (formatEndVC)
        formatEndVC->close();
    auto* dialog = new FormatEndViewController(outcome);
    // A window of its own: the reload above replaces every box.
    auto* window = new PopStatusAttachedWindow(dialog, QPointF(200, 0), nullptr, 1, 5.0);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->belongTo(this);
    dialog->setSuperDelegate(window);
    formatEndVC = window;
    window->centerOnScreen();
    window->setWindowModality(Qt::ApplicationModal);
    window->open();
}

FormatEndViewController* DiskManagerViewController::formatEndDialog() const
{
    return formatEndVC ? qobject_cast<FormatEndViewController*>(formatEndVC->hostedView()) : nullptr;
}

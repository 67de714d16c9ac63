/*
 * Wraps erase, rename, eject and mount as operations on one chosen volume. canRun gives the reason
 * for a refusal, makeJob packs the work into a function, and outcomeOf turns its Result into a
 * one-item outcome that reasonOf can read back. Jobs capture copies and never the operation
 * itself, so later changes to it or to the record do not reach them. makeJob dereferences the
 * volume, so canRun has to succeed first.
 */
#include "disk/VolumeOperations.h"

#include "disk/DiskOperations.h"

VolumeOperation::VolumeOperation(VolumeRef volume, QList<VolumeRef> listed, QObject* parent)
    : Operation(parent), volume_(std::move(volume)), listed_(std::move(listed))
{
}

Result VolumeOperation::canRun() const
{
    // Checked before the guard, which dereferences the volume.
    if (!volume_)
        return Result::failure(QStringLiteral("No volume was chosen")).withNote(tr("没有选择卷。"));
    if (!guardsRunningSystem() || !DiskRules::holdsRunningSystem(*volume_, listed_))
        return {};
    return Result::failure(QStringLiteral("%1 holds the running system; nothing was done").arg(volume_->volumePath))
        .withNote(tr("'%1'上运行着当前系统，未做任何更改。").arg(volume_->volumeName));
}

QString VolumeOperation::reasonOf(const OperationOutcome& outcome)
{
    // A refused act is explained by its refusal; otherwise the first item that stayed gives the
    // reason.
    if (outcome.refused())
        return outcome.refusal.note();
    const QList<ItemOutcome> stayed = outcome.stayed();
    return stayed.isEmpty() ? QString() : stayed.first().reason;
}

QString VolumeOperation::volumeName() const
{
    return volume_ ? volume_->volumeName : QString();
}

OperationOutcome VolumeOperation::outcomeOf(const QString& name, const Result& result, const QString& detail)
{
    OperationOutcome outcome;
    // The reason is filled only on failure, whereas the detail is passed on either way.
    outcome.items.append({name, result.ok(), result.ok() ? QString() : result.note(), 0, detail});
    return outcome;
}

Dispatch::SerialQueue& VolumeOperation::queue() const
{
    return Dispatch::queue(QStringLiteral("disk"));
}

void EraseVolume::choose(const QString& typedName, const QString& typeWord)
{
    typedName_ = typedName;
    typeWord_ = typeWord;
}

DiskRules::EraseRequest EraseVolume::request() const
{
    // Without a volume this is a default request, with an empty name and type.
    return volume_ ? DiskRules::eraseRequestFor(*volume_, typedName_, typeWord_) : DiskRules::EraseRequest{};
}

QString EraseVolume::question(const QString& volumeName)
{
    return tr("格式化后'%1'上的所有数据都将被删除，是否要执行格式化？").arg(volumeName);
}

QString EraseVolume::description() const
{
    return question(volumeName());
}

Operation::Job EraseVolume::makeJob() const
{
    // The request is fixed when the job is made, so choose() must have been called by then.
    return [request = request(), name = volume_->volumeName](Progress&) { return outcomeOf(name, DiskOperations::erase(request)); };
}

RenameVolume::RenameVolume(VolumeRef volume, QList<VolumeRef> listed, QString typedName, QObject* parent)
    : VolumeOperation(std::move(volume), std::move(listed), parent), typedName_(std::move(typedName))
{
}

bool RenameVolume::nameIsBlank() const
{
    // A missing volume does not count as a blank name, so canRun goes on to the base check and
    // reports that no volume was chosen.
    return volume_ && DiskRules::renameNameFor(*volume_, typedName_).isNull();
}

Result RenameVolume::canRun() const
{
    // A blank name is refused first: there is no act to guard.
    if (nameIsBlank())
        return Result::failure(QStringLiteral("the new name is blank")).withNote(tr("新名称是空的。"));
    return VolumeOperation::canRun();
}

QString RenameVolume::description() const
{
    // Shows the name as typed: "photos" appears here even where a FAT volume will be called
    // "PHOTOS".
    return tr("将'%1'重命名为'%2'").arg(volumeName(), typedName_);
}

Operation::Job RenameVolume::makeJob() const
{
    // A copy: the window may change its record while the rename runs.
    return [record = *volume_, typed = typedName_](Progress&) {
        const ResultOf<QString> renamed = DiskOperations::rename(record, typed);
        // Uses the old name for the item, since the copied record predates the rename, and carries
        // the new one as detail.
        return outcomeOf(record.volumeName, renamed, renamed.value());
    };
}

QString EjectVolume::description() const
{
    return tr("推出'%1'").arg(volumeName());
}

Operation::Job EjectVolume::makeJob() const
{
    return [record = *volume_](Progress&) { return outcomeOf(record.volumeName, DiskOperations::eject(record)); };
}

MountVolume::MountVolume(VolumeRef volume, QList<VolumeRef> listed, Direction direction, QObject* parent)
    : VolumeOperation(std::move(volume), std::move(listed), parent), direction_(direction)
{
}

QString MountVolume::description() const
{
    return direction_ == Direction::Unmount ? tr("卸载'%1'").arg(volumeName()) : tr("装载'%1'").arg(volumeName());
}

Operation::Job MountVolume::makeJob() const
{
    // The direction is captured as a plain bool, so the job does what was asked for and does not
    // look at the mount state itself.
    return [record = *volume_, unmount = direction_ == Direction::Unmount](Progress&) {
        return outcomeOf(record.volumeName, DiskOperations::toggleMount(record, unmount));
    };
}

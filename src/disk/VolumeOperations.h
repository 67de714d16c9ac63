#pragma once

#include "disk/DiskRules.h"
#include "disk/VolumeObj.h"
#include "ops/Operation.h"

#include <QList>
#include <QString>

// The disk manager's acts on one volume the user chose, for the window and
// the command line alike. Each acts on the device of that record, never on
// a volume found again by a name; the other records of the same listing
// only tell whether it holds the running system. The work runs on the
// "disk" queue, one act at a time, as the disk utility needs.
class VolumeOperation : public Operation {
    Q_OBJECT
public:
    VolumeOperation(VolumeRef volume, QList<VolumeRef> listed, QObject* parent = nullptr);

    const VolumeRef& volume() const { return volume_; }
    // Why an act on one volume did not go through: the refusal's note or
    // the volume's own reason; empty when it went through.
    static QString reasonOf(const OperationOutcome& outcome);

    // Why the act may not reach the chosen volume: none was chosen or,
    // where guarded, the running system lives on it.
    Result canRun() const override;

protected:
    // Whether the act could take the running system away; every act but
    // the mount could.
    virtual bool guardsRunningSystem() const { return true; }
    // The chosen volume's name, empty when none was chosen.
    QString volumeName() const;
    // The outcome of one act on the volume.
    static OperationOutcome outcomeOf(const QString& name, const Result& result, const QString& detail = {});
    Dispatch::SerialQueue& queue() const override;

    VolumeRef volume_;
    QList<VolumeRef> listed_;
};

// Erases the volume into a new file system. The confirmation asks with the
// volume's name; the answer (the typed name and the file system) is given
// with choose() before the run.
class EraseVolume : public VolumeOperation {
    Q_OBJECT
public:
    using VolumeOperation::VolumeOperation;

    void choose(const QString& typedName, const QString& typeWord);
    // How the erase is put to the disk utility, from the record as it is now.
    DiskRules::EraseRequest request() const;

    QString description() const override;
    // What the confirmation asks about a volume of this name.
    static QString question(const QString& volumeName);

protected:
    Job makeJob() const override;

private:
    QString typedName_;
    QString typeWord_;
};

// Gives the volume a new name; the outcome's detail is the name it has now
// (upper case on FAT).
class RenameVolume : public VolumeOperation {
    Q_OBJECT
public:
    RenameVolume(VolumeRef volume, QList<VolumeRef> listed, QString typedName, QObject* parent = nullptr);

    // A blank name (empty or one space) renames nothing and is refused
    // before any other reason.
    bool nameIsBlank() const;

    Result canRun() const override;
    QString description() const override;

protected:
    Job makeJob() const override;

private:
    QString typedName_;
};

// Unmounts every volume of the device and lets it go.
class EjectVolume : public VolumeOperation {
    Q_OBJECT
public:
    using VolumeOperation::VolumeOperation;

    QString description() const override;

protected:
    Job makeJob() const override;
};

// Mounts or unmounts the volume. Mounting is the one act that cannot take
// the running system away, so only the unmount is guarded.
class MountVolume : public VolumeOperation {
    Q_OBJECT
public:
    enum class Direction { Mount, Unmount };
    MountVolume(VolumeRef volume, QList<VolumeRef> listed, Direction direction, QObject* parent = nullptr);

    Direction direction() const { return direction_; }

    QString description() const override;

protected:
    bool guardsRunningSystem() const override { return direction_ == Direction::Unmount; }
    Job makeJob() const override;

private:
    Direction direction_;
};

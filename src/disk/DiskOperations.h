#pragma once

#include "disk/CVolumeMgr.h"
#include "disk/DiskRules.h"
#include "disk/VolumeObj.h"
#include "base/Result.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

class EraseVolume;

// Tells the end of every erase started with DiskOperations::startErase.
// One for the process: the view that started an erase may be gone and a new
// one built before it ends. Main thread only.
class EraseWatch : public QObject {
    Q_OBJECT
public:
    static EraseWatch& shared();

signals:
    // message says why, after a failure.
    void volumeErased(const QString& volumePath, bool ok, const QString& message);

private:
    EraseWatch() = default;
};

// The disk manager's work on the system, each operation on the device of
// the record the user chose. Every call blocks until the disk utility has
// answered: run them on the "disk" queue, which also keeps the utility's
// answer files from being shared by two runs. The window and the command
// line erase, rename, eject and mount through VolumeOperations.h, whose
// guards these steps do not repeat.
namespace DiskOperations {

// The records of one enumeration, or why the disk list could not be read;
// none while the enumeration guard is up (ask again shortly).
using Listing = std::optional<ResultOf<QList<VolumeRef>>>;
Listing loadVolumes(CVolumeMgr::Guard guard = CVolumeMgr::Guard::Use);
// The file system of the record's device now, "Unknow" when it cannot be told.
QString volumeTypeOf(const VolumeObj& record);
Result toggleMount(const VolumeObj& record, bool isMount);
// The name the volume now has; null (and success) when the typed name was
// blank and nothing was done.
ResultOf<QString> rename(const VolumeObj& record, const QString& typedName);
Result erase(const DiskRules::EraseRequest& request);
Result eject(const VolumeObj& record);

// Starts the erase (its guard first) and returns at once. It belongs to no
// view, since the window may be closed and opened again while it runs: the
// application holds it until its end, told by EraseWatch with what the
// window says. Call on the main thread.
void startErase(EraseVolume* erase);
// An erase started here has not ended yet; the list is not rebuilt meanwhile.
bool isErasing();

// Opens the mounted volume in the file manager; returns at once.
void openInFileManager(const QString& mountPoint);
// Shows the banner a moment and takes it back, leaving nothing in the
// notification list; returns at once.
void showNotice(const DiskRules::Notice& notice);

} // namespace DiskOperations

namespace PublicUtilities {

// Renames the device: never a volume found by a name or UUID it may share.
Result renameDiskWithGuid(const DiskDevice& device, const QString& newName);

} // namespace PublicUtilities

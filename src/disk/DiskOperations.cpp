#include "disk/DiskOperations.h"

#include "disk/VolumeOperations.h"
#include "platform/DiskTool.h"
#include "platform/Platform.h"
#include "platform/UserNotifications.h"
#include "platform/Workspace.h"
#include "base/Dispatch.h"
#include "base/Logging.h"

#include <QCoreApplication>

#include <atomic>

namespace {

std::atomic<int> erasesRunning{0};

// Banners stay up about this long before we take them back.
constexpr double kNoticeSeconds = 6.0;

// Asked for on every call and not cached, so each call uses the platform that is current at that
// moment.
DiskTool& tool()
{
    return Platform::current().diskTool();
}

Result noDevice()
{
    return Result::failure(QStringLiteral("The volume has no device identifier"));
}

} // namespace

EraseWatch& EraseWatch::shared()
{
    static EraseWatch watch;
    return watch;
}

namespace DiskOperations {

Listing loadVolumes(CVolumeMgr::Guard guard)
{
    const std::optional<ResultOf<QVariantList>> descriptions = CVolumeMgr(guard).enumDiskVolumesInfo();
    if (!descriptions)
        return std::nullopt;
    if (!descriptions->ok())
        return Result(*descriptions);
    QList<VolumeRef> records;
    for (const QVariant& description : descriptions->value())
        records << VolumeObj::fromDescription(description.toMap());
    return ResultOf<QList<VolumeRef>>(records);
}

QString volumeTypeOf(const VolumeObj& record)
{
    if (record.volumePath.isEmpty())
        return QStringLiteral("Unknow");
    const QString type = tool().volumeInfo(record.device()).value(QStringLiteral("FilesystemName")).toString();
    return type.isEmpty() ? QStringLiteral("Unknow") : type;
}

Result toggleMount(const VolumeObj& record, bool isMount)
{
    if (record.volumePath.isEmpty())
        return noDevice();
    return isMount ? tool().unmount(record.device()) : tool().mount(record.device());
}

ResultOf<QString> rename(const VolumeObj& record, const QString& typedName)
{
    const QString newName = DiskRules::renameNameFor(record, typedName);
    if (newName.isNull())
        return QString();
    if (record.volumePath.isEmpty())
        return noDevice();
    const Result renamed = PublicUtilities::renameDiskWithGuid(record.device(), newName);
    if (!renamed.ok())
        return renamed;
    return newName;
}

Result erase(const DiskRules::EraseRequest& request)
{
    if (request.device.identifier.isEmpty())
        return noDevice();
    Result result = request.apfs ? tool().eraseApfsVolume(request.name, request.device)
                                 : tool().eraseVolume(request.typeWord, request.name, request.device, request.byDevicePath);
    qCInfo(lcDisk).noquote() << QStringLiteral("format volume : %1").arg(request.device.identifier);
    return result.warnIfFailed(lcDisk(), "Erase");
}

Result eject(const VolumeObj& record)
{
    if (record.volumePath.isEmpty())
        return noDevice();
    return tool().eject(record.device()).warnIfFailed(lcDisk(), "Eject");
}

void startErase(EraseVolume* erase)
{
    // The application, not a view, holds the erase: the count must come down
    // and the end be told whatever became of the window meanwhile.
    erase->setParent(QCoreApplication::instance());
    ++erasesRunning;
    QObject::connect(erase, &Operation::finished, erase,
                     [erase, identifier = erase->request().device.identifier](const OperationOutcome& outcome) {
                         --erasesRunning;
                         emit EraseWatch::shared().volumeErased(identifier, outcome.succeeded(), VolumeOperation::reasonOf(outcome));
                         erase->deleteLater();
                     });
    erase->run();
}

bool isErasing()
{
    return erasesRunning > 0;
}

void openInFileManager(const QString& mountPoint)
{
    Dispatch::global([mountPoint] { Platform::current().workspace().openFile(mountPoint); });
}

void showNotice(const DiskRules::Notice& notice)
{
    Dispatch::global([notice] {
        Platform::current().userNotifications().deliver(notice.title, notice.body).warnIfFailed(lcDisk(), "Notice");
    });
    Dispatch::after(kNoticeSeconds, [] { Dispatch::global([] { Platform::current().userNotifications().removeAllDelivered(); }); });
}

} // namespace DiskOperations

namespace PublicUtilities {

Result renameDiskWithGuid(const DiskDevice& device, const QString& newName)
{
    if (newName.isEmpty())
        return Result::failure(QStringLiteral("No new name"));
    const Result result = tool().rename(device, newName);
    if (!result.ok())
        qCWarning(lcDisk).noquote() << "Error" << result.describe();
    return result;
}

} // namespace PublicUtilities

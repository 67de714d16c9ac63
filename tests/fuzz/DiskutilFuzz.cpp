// diskutil's property lists as the macOS profile reads them: a disk list
// through the inventory's rules, or one device's information made into the
// description a disk box shows.
#include "FuzzSupport.h"

#include "disk/CVolumeMgr.h"
#include "base/settings/PropertyList.h"

namespace {

// "diskutil info" has nothing to say here that the list does not: the
// list's own entry for a device stands for its information.
QVariantMap entryOf(const QVariantList& entries, const QString& device)
{
    for (const QVariant& value : entries) {
        const QVariantMap entry = value.toMap();
        if (entry.value(QStringLiteral("DeviceIdentifier")).toString() == device)
            return entry;
        for (const char* inner : {"Partitions", "APFSVolumes"}) {
            const QVariantMap found = entryOf(entry.value(QLatin1String(inner)).toList(), device);
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QVariantMap answer = PropertyList::parse(Fuzz::bytes(data, size)).toMap();
    const QVariant disks = answer.value(QStringLiteral("AllDisksAndPartitions"));
    if (disks.typeId() != QMetaType::QVariantList) {
        CVolumeMgr::MakeVolumeInfo(answer);
        return 0;
    }
    const QVariantList entries = disks.toList();
    CVolumeMgr::volumesOf(answer, [&entries](const QString& device) { return entryOf(entries, device); });
    return 0;
}

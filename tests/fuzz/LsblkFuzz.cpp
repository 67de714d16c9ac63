// lsblk's JSON through the translation and the inventory's rules, as the
// disk manager reads it on Linux.
#include "FuzzSupport.h"

#include "disk/CVolumeMgr.h"
#include "platform/linux/Lsblk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ResultOf<LsblkSnapshot> snapshot = translateLsblk(Fuzz::bytes(data, size));
    if (!snapshot.ok())
        return 0;
    const QHash<QString, QVariantMap>& information = snapshot.value().infoByDevice;
    CVolumeMgr::volumesOf(snapshot.value().list, [&information](const QString& device) { return information.value(device); });
    return 0;
}

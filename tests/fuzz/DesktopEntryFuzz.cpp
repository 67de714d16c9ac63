// One desktop entry's contents through each reader: the index of installed
// entries, the autostart list and the application catalogue.
#include "FuzzSupport.h"

#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/LinuxInstalledApps.h"
#include "platform/linux/LinuxLoginItems.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray contents = Fuzz::bytes(data, size);
    const QString file = QStringLiteral("/nonexistent/zelvorn-fuzz/applications/fuzz.desktop");
    DesktopEntryIndex::readEntry(contents, QStringLiteral("fuzz.desktop"), file);
    QStringList command;
    LinuxLoginItems::readItem(file, contents, command);
    LinuxInstalledApps::Entry entry;
    LinuxInstalledApps::readEntry(contents, entry);
    return 0;
}

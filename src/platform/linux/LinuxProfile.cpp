#include "platform/linux/LinuxProfile.h"

#include "platform/TempDirs.h"
#include "platform/linux/LinuxBluetooth.h"
#include "platform/linux/LinuxPower.h"
#include "platform/linux/LinuxScriptHost.h"
#include "platform/linux/LinuxSwitchBackend.h"
#include "platform/linux/LinuxSystemInfo.h"

#include <unistd.h>

std::unique_ptr<TempDirs> LinuxProfile::makeTempDirs()
{
    QStringList candidates;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        candidates << runtime + QStringLiteral("/zelvorn");
    candidates << QStringLiteral("/tmp/zelvorn-%1").arg(::geteuid());
    return std::make_unique<TempDirs>(candidates);
}

std::unique_ptr<ScriptHost> LinuxProfile::makeScriptHost()
{
    return std::make_unique<LinuxScriptHost>();
}

std::unique_ptr<SystemInfo> LinuxProfile::makeSystemInfo()
{
    return std::make_unique<LinuxSystemInfo>();
}

std::unique_ptr<Power> LinuxProfile::makePower()
{
    return std::make_unique<LinuxPower>();
}

std::unique_ptr<SwitchBackend> LinuxProfile::makeSwitchBackend()
{
    return std::make_unique<LinuxSwitchBackend>();
}

std::unique_ptr<Bluetooth> LinuxProfile::makeBluetooth()
{
    return std::make_unique<LinuxBluetooth>();
}

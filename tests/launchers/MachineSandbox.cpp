/*
 * Lays out the files of a pretend machine inside a Sandbox and points the ZELVORN_ environment
 * variables at them, so that code which reads those variables finds the fake data. Each helper
 * adds to the same sandbox tree, so a test can combine several of them.
 */
#include "MachineSandbox.h"

#include <QDir>

namespace MachineSandbox {

void useSysRoot(Sandbox& sandbox)
{
    const QString root = sandbox.path(QStringLiteral("sys"));
    QDir().mkpath(root);
    sandbox.setEnv("ZELVORN_SYS_ROOT", root);
}

void writeOsRelease(Sandbox& sandbox, const QByteArray& text)
{
    sandbox.setEnv("ZELVORN_OS_RELEASE", sandbox.writeFile(QStringLiteral("etc/os-release"), text));
}

void writeDmi(Sandbox& sandbox, const QString& field, const QByteArray& value)
{
    // Repeated for every field; the path is the same each time, so a test need not call
    // useSysRoot() first.
    useSysRoot(sandbox);
    // A newline is added here, whereas writeDeviceTree() writes its value byte for byte, so there
    // the caller supplies any terminator.
    sandbox.writeFile(QStringLiteral("sys/class/dmi/id/") + field, value + '\n');
}

void writeDeviceTree(Sandbox& sandbox, const QString& relative, const QByteArray& value)
{
    useSysRoot(sandbox);
    sandbox.writeFile(QStringLiteral("sys/firmware/devicetree/base/") + relative, value);
}

void writeCpuinfo(Sandbox& sandbox, const QByteArray& text)
{
    const QString root = sandbox.path(QStringLiteral("proc"));
    sandbox.setEnv("ZELVORN_PROC_ROOT", root);
    sandbox.writeFile(QStringLiteral("proc/cpuinfo"), text);
}

} // namespace MachineSandbox

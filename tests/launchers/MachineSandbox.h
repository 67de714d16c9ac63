#pragma once

#include "support/Sandbox.h"

#include <QByteArray>
#include <QString>

// Fake machines for the About facts: DMI and device-tree files under the
// sys root, /proc/cpuinfo and /proc/meminfo under the proc root, and an
// os-release file of the sandbox's own.
namespace MachineSandbox {

void writeOsRelease(Sandbox& sandbox, const QByteArray& text);
void writeDmi(Sandbox& sandbox, const QString& field, const QByteArray& value);
void writeDeviceTree(Sandbox& sandbox, const QString& relative, const QByteArray& value);
void writeCpuinfo(Sandbox& sandbox, const QByteArray& text);
// A sys root with no backlight device and nothing else yet.
void useSysRoot(Sandbox& sandbox);

} // namespace MachineSandbox

#pragma once

#include <QStringList>

namespace Cli {

// zelvorn disks [--json]
int runDisks(const QStringList& arguments);
// zelvorn disk mount|unmount|eject ID, rename ID NAME, format ID TYPE NAME --yes
int runDisk(const QStringList& arguments);

} // namespace Cli

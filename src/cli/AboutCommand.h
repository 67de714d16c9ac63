#pragma once

#include <QStringList>

namespace Cli {

// zelvorn about [--json]
int runAbout(const QStringList& arguments);
// zelvorn open desktop|control|terminal|launcher|applications|documents|settings|disks|backup
int runOpen(const QStringList& arguments);

} // namespace Cli

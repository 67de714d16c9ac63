#pragma once

#include <QStringList>

namespace Cli {

// zelvorn switches [--json]
int runSwitches(const QStringList& arguments);
// zelvorn switch NAME [on|off|toggle]
int runSwitch(const QStringList& arguments);

} // namespace Cli

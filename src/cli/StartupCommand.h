#pragma once

#include <QStringList>

namespace Cli {

// zelvorn startup [--json] | startup add PATH | startup remove NAME|PATH|FILE
int runStartup(const QStringList& arguments);

} // namespace Cli

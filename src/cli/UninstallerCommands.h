#pragma once

#include <QStringList>

namespace Cli {

// Every installed application, system ones included.
int listApplications(bool json);
int leftoversCommand(const QStringList& arguments);
int uninstallCommand(const QStringList& arguments);

} // namespace Cli

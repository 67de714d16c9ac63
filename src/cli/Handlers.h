#pragma once

#include "cli/Commands.h"

#include <QStringList>

// The commands' own code; each returns the exit status.
namespace Cli {

int statsCommand(const QStringList& arguments);
int appsCommand(const QStringList& arguments);
int volumeCommand(const QStringList& arguments);
int brightnessCommand(const QStringList& arguments);

} // namespace Cli

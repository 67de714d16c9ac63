#pragma once

#include "cli/Commands.h"

#include <QStringList>

// The commands' own code; each returns the exit status.
namespace Cli {

int statsCommand(const QStringList& arguments);
int appsCommand(const QStringList& arguments);
int volumeCommand(const QStringList& arguments);
int brightnessCommand(const QStringList& arguments);
int scanCommand(const QStringList& arguments);
int trashCommand(const QStringList& arguments);
int emptyTrashCommand(const QStringList& arguments);

} // namespace Cli

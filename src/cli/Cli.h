#pragma once

#include <QStringList>

// The command line: `zelvorn` alone starts the window; `zelvorn COMMAND ...`,
// --help and --version run here without one, and anything else is a usage
// error (exit status 2).
namespace Cli {

// True when the arguments ask for the command line rather than the window.
bool wantsCommandLine(const QStringList& arguments);
// Runs the command line; the result is the process exit status.
int run(const QStringList& arguments);

} // namespace Cli

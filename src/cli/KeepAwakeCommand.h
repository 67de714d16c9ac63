#pragma once

#include <QStringList>

#include <optional>

namespace Cli {

// zelvorn keep-awake [--seconds N]
int runKeepAwake(const QStringList& arguments);
// Holds the display awake until SIGINT/SIGTERM, or for the given seconds;
// the exit status.
int holdDisplayAwake(std::optional<int> seconds);

} // namespace Cli

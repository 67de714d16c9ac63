#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Cli {

// A wrong command line exits with this, so that scripts can tell it from a
// service that is missing or refuses (1).
inline constexpr int kExitUsage = 2;

struct Command {
    QString name;
    QString usage;
    QString summary;
    // Gets the arguments after the command name; returns the exit status.
    std::function<int(const QStringList&)> run;
};

const QList<Command>& commands();

} // namespace Cli

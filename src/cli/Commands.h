#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Cli {

struct Command {
    QString name;
    QString usage;
    QString summary;
    // Gets the arguments after the command name; returns the exit status.
    std::function<int(const QStringList&)> run;
};

const QList<Command>& commands();

} // namespace Cli

#pragma once

#include "shell/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs a tool with administrator rights, the program and each argument as
// separate words. The system asks the user for the right; how long it is
// kept is the system's policy. Blocks: call from a worker.
class PrivilegedRunner {
public:
    virtual ~PrivilegedRunner() = default;
    // The tool's standard output when it ran and exited with status 0.
    virtual ResultOf<QByteArray> run(const QString& program, const QStringList& arguments) = 0;
};

#pragma once

#include "support/Sandbox.h"

#include <QList>
#include <QProcess>
#include <QString>

#include <memory>

// A sandbox whose only installed applications are the ones a test writes,
// with stand-in programs (copies of sleep or sh) the test starts itself.
// Every process started here, with its descendants, is ended on destruction.
class AppSandbox {
public:
    AppSandbox();
    ~AppSandbox();

    Sandbox sandbox;

    // Copies a system program into the sandbox under that name; its path.
    QString installProgram(const QString& name, const QString& original = QStringLiteral("/bin/sleep"));
    // Writes applications/<id> under XDG_DATA_HOME (or under the sandbox's
    // system data folder) with the given [Desktop Entry] lines.
    QString writeEntry(const QString& id, const QStringList& lines, bool system = false);
    // An installed program with a desktop entry "Name=name"; its path.
    QString installApp(const QString& id, const QString& name, const QStringList& extraLines = {});

    // Starts a program in a process group of its own; its pid.
    qint64 launch(const QString& program, const QStringList& arguments = {QStringLiteral("300")});
    QProcess* process(qint64 pid) const;

private:
    QList<QPair<qint64, std::shared_ptr<QProcess>>> processes_;
};

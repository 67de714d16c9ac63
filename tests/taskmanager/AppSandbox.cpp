/*
 * Sets up a private set of desktop entries and runs real programs for tests to find. Installing
 * copies a system binary into the sandbox, writing an entry makes it an application, and launching
 * starts it in a process group of its own. Each started process is kept with its pid, so lookups
 * and the clean-up in the destructor work from one list.
 */
#include "AppSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <signal.h>
#include <unistd.h>

AppSandbox::AppSandbox()
{
    // Only the sandbox's own folders are searched for desktop entries.
    QDir().mkpath(sandbox.path(QStringLiteral("system-data/applications")));
    sandbox.setEnv("XDG_DATA_DIRS", sandbox.path(QStringLiteral("system-data")));
}

AppSandbox::~AppSandbox()
{
    for (const auto& [pid, process] : processes_) {
        // The group holds whatever the program started too. Until QProcess has
        // reaped the leader its pid, and so the group id, cannot be reused.
        if (process->state() != QProcess::NotRunning)
            ::kill(-pid_t(pid), SIGKILL);
        process->waitForFinished(5000);
    }
}

QString AppSandbox::installProgram(const QString& name, const QString& original)
{
    const QString target = sandbox.path(QStringLiteral("programs/") + name);
    QDir().mkpath(QFileInfo(target).path());
    // QFile::copy does not overwrite, so a second install under the same name keeps the first
    // copy.
    QFile::copy(QFileInfo(original).canonicalFilePath(), target);
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return target;
}

QString AppSandbox::writeEntry(const QString& id, const QStringList& lines, bool system)
{
    const QString folder = system ? QStringLiteral("system-data/applications/") : QStringLiteral("data/applications/");
    return sandbox.writeFile(folder + id, ("[Desktop Entry]\nType=Application\n" + lines.join(QLatin1Char('\n')) + '\n').toUtf8());
}

QString AppSandbox::installApp(const QString& id, const QString& name, const QStringList& extraLines)
{
    // The program takes the ID without its last suffix: demo-a.desktop runs programs/demo-a.
    const QString program = installProgram(QFileInfo(id).completeBaseName());
    writeEntry(id, QStringList{QStringLiteral("Name=") + name, QStringLiteral("Exec=") + program + QStringLiteral(" %U")} + extraLines);
    return program;
}

qint64 AppSandbox::launch(const QString& program, const QStringList& arguments)
{
    auto process = std::make_shared<QProcess>();
    // Runs in the child before the program is executed. It makes the group id equal to the pid,
    // which the kill in the destructor relies on.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, arguments);
    // A program that fails to start is not recorded, and 0 tells the caller so.
    if (!process->waitForStarted(5000))
        return 0;
    const qint64 pid = process->processId();
    processes_.append({pid, process});
    return pid;
}

QProcess* AppSandbox::process(qint64 pid) const
{
    for (const auto& [started, process] : processes_) {
        if (started == pid)
            return process.get();
    }
    return nullptr;
}

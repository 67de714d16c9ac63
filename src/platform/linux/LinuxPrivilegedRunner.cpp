#include "platform/linux/LinuxPrivilegedRunner.h"

#include "shell/runner/Runner.h"

#include <QStandardPaths>

namespace {

// pkexec's own answers when it did not run the tool.
constexpr int kNotAuthorized = 126;
constexpr int kAuthenticationFailed = 127;

} // namespace

ResultOf<QByteArray> LinuxPrivilegedRunner::run(const QString& program, const QStringList& arguments)
{
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    if (pkexec.isEmpty())
        return Result::failure(QStringLiteral("pkexec is not installed"));
    RunOptions options;
    // The user may take a while to type the password.
    options.timeoutMs = 5 * 60'000;
    const CommandResult run = RunCommand(pkexec, QStringList{program} + arguments, options);
    if (!run.started)
        return Result::failure(QStringLiteral("pkexec could not be started"));
    if (run.timedOut)
        return Result::failure(QStringLiteral("pkexec did not end in time"));
    if (run.exitCode == kNotAuthorized || run.exitCode == kAuthenticationFailed)
        return Result::failure(QStringLiteral("administrator rights were not given"), run.exitCode);
    if (run.exitCode != 0)
        return Result::failure(QStringLiteral("%1 failed: %2").arg(program, QString::fromUtf8(run.errorOutput).trimmed()), run.exitCode);
    return run.output;
}

ResultOf<std::vector<RemovalReport>> LinuxPrivilegedRunner::removeWithAdministratorRights(const std::vector<RemovalRequest>& requests)
{
    Q_UNUSED(requests);
    return Result::failure(QStringLiteral("the removal helper is not built yet"));
}

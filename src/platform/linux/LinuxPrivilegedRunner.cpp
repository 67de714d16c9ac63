/*
 * Has a helper program remove things as root, started through pkexec. The requests are encoded to
 * bytes and given to the helper as input, and its output is decoded into reports. Each step that
 * fails ends the run with its own message, and reports are returned only when the helper exited
 * with 0 and answered as many as were asked for.
 */
#include "platform/linux/LinuxPrivilegedRunner.h"

#include "fs/RemovalProtocol.h"
#include "platform/Platform.h"
#include "base/runner/Runner.h"

#include <QFileInfo>

namespace {

// pkexec's own answers when it did not run the tool.
constexpr int kNotAuthorized = 126;
constexpr int kAuthenticationFailed = 127;

// The user may take a while to type the password, and the helper then
// removes whole applications.
constexpr int kAdministratorTimeoutMs = 10 * 60'000;

const QString kPkexec = QStringLiteral("/usr/bin/pkexec");

QString fromBytes(const std::string& bytes)
{
    // The length is passed along, so a NUL byte inside the text does not cut it short.
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

ResultOf<std::vector<RemovalReport>> LinuxPrivilegedRunner::removeWithAdministratorRights(const std::vector<RemovalRequest>& requests)
{
    // Without this, an empty list would still start pkexec and could ask for a password for
    // nothing.
    if (requests.empty())
        return std::vector<RemovalReport>{};
    std::string input;
    std::string error;
    if (!RemovalProtocol::encodeRequests(requests, input, error))
        return Result::failure(QStringLiteral("the removal cannot be asked for: %1").arg(fromBytes(error)));
    // Tests put stand-ins for both under ZELVORN_TOOL_ROOT.
    const Platform& platform = Platform::current();
    const QString pkexec = platform.toolPath(kPkexec);
    const QString helper = platform.toolPath(QStringLiteral(ZELVORN_REMOVE_HELPER));
    // Both programs are checked before the run, so that a missing one gets its own message rather
    // than an exit code of pkexec.
    if (!QFileInfo(pkexec).isExecutable())
        return Result::failure(QStringLiteral("%1 is not installed (Debian package pkexec)").arg(kPkexec));
    if (!QFileInfo(helper).isExecutable())
        return Result::failure(QStringLiteral("the removal helper is not installed at %1: removing with administrator rights "
                                              "needs a system-wide install of Zelvorn")
                                   .arg(helper));

    RunOptions options;
    // This comes to 600,000 ms, ten minutes, and covers the password prompt and the removal
    // together, since both happen within one run of pkexec.
    options.timeoutMs = kAdministratorTimeoutMs;
    options.input = QByteArray(input.data(), qsizetype(input.size()));
    // The helper's path is the sole argument; the requests themselves travel in options.input.
    const CommandResult run = RunCommand(pkexec, {helper}, options);
    if (!run.started)
        return Result::failure(QStringLiteral("pkexec could not be started"));
    // Tested before the exit code, which says nothing useful of a run that was cut off. The helper
    // may have removed a part by then.
    if (run.timedOut)
        return Result::failure(QStringLiteral("the removal with administrator rights did not end in time; what it removed is not known"));
    if (run.exitCode == kNotAuthorized || run.exitCode == kAuthenticationFailed)
        return Result::failure(QStringLiteral("administrator rights were not given"), run.exitCode);
    if (run.exitCode != 0)
        return Result::failure(QStringLiteral("the removal helper failed: %1").arg(QString::fromUtf8(run.errorOutput).trimmed()),
                               run.exitCode);
    std::vector<RemovalReport> reports;
    // The view points into run.output without copying, so run has to outlive the decoding.
    if (!RemovalProtocol::decodeReports(std::string_view(run.output.constData(), size_t(run.output.size())), reports, error))
        return Result::failure(QStringLiteral("the removal helper answered what cannot be read: %1").arg(fromBytes(error)));
    // With a different count it would be unclear which request a report answers, so the whole
    // answer is refused.
    if (reports.size() != requests.size())
        return Result::failure(
            QStringLiteral("the removal helper answered %1 reports for %2 requests").arg(reports.size()).arg(requests.size()));
    return reports;
}

/*
 * Starts external programs in three ways: RunCommand waits and keeps the output in memory, the
 * temporary-file runners pass a shell line to /bin/sh and return the path of its output, and
 * LaunchCommand detaches. Each refuses a NUL before starting anything. The named runners differ
 * only in their file name, and every run replaces that file, so read it before the next call that
 * uses the same name. Only the output path is quoted here; callers quote the words of their own
 * line, for which shellQuote and shellLine serve.
 */
#include "base/runner/Runner.h"

#include "base/Dispatch.h"
#include "base/HostFacts.h"
#include "base/Logging.h"

#include <QFile>
#include <QProcess>
#include <QStringDecoder>

#include <algorithm>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Erasing a large volume runs through a temporary-file runner.
constexpr int kTempFileRunnerTimeoutMs = 30 * 60'000;

// A NUL cannot travel in an argument or a shell line: the system would cut
// the text short there and run something else than was asked.
bool holdsNul(const QString& program, const QStringList& arguments)
{
    if (program.contains(QChar(u'\0')) || std::any_of(arguments.cbegin(), arguments.cend(), [](const QString& a) { return a.contains(QChar(u'\0')); })) {
        qCWarning(lcRunner).noquote() << "Refusing to run" << QString(program).replace(QChar(u'\0'), QStringLiteral("\\0"))
                                      << ": an argument holds a NUL byte";
        return true;
    }
    return false;
}

// A null return means nothing was run. The path also comes back when the shell could not be
// started or timed out, so it does not prove success; the exit status, still -1 in those cases,
// tells them apart.
QString runToTemporaryFile(const QByteArray& commandLine, const char* fileName, int* exitStatus = nullptr)
{
    // Set first, so that every early return leaves -1.
    if (exitStatus)
        *exitStatus = -1;
    if (commandLine.isNull())
        return {};
    if (commandLine.contains('\0')) {
        qCWarning(lcRunner).noquote() << "Command line holds a NUL byte; not run";
        return {};
    }
    const QString dir = HostFacts::temporaryFolder();
    if (dir.isNull())
        return {};
    const QString path = dir + QLatin1Char('/') + QLatin1String(fileName);
    // The redirection joins the end of the line as it stands, so for "a; b" only the output of b
    // reaches the file.
    const QByteArray line = commandLine + " > " + shellQuote(path).toUtf8();
    if (line.size() > kMaxCommandLineBytes) {
        qCWarning(lcRunner).noquote() << QStringLiteral("Command line of %1 bytes is longer than %2; not run")
                                             .arg(line.size())
                                             .arg(kMaxCommandLineBytes);
        return {};
    }
    // Drops the output of an earlier run, which could otherwise be taken for this one's if the
    // shell does not start.
    QFile::remove(path);

    QProcess process;
    // Error text goes to the program's own standard error and not into the file.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A command that asks for input meets the end of file at once instead of waiting for an
    // answer.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromUtf8(line)});
    if (!process.waitForStarted()) {
        qCWarning(lcRunner).noquote() << "Could not start /bin/sh:" << process.errorString();
        return path;
    }
    if (!process.waitForFinished(kTempFileRunnerTimeoutMs)) {
        qCWarning(lcRunner).noquote() << "Command timed out:" << QString::fromUtf8(commandLine);
        process.kill();
        // Waits for the killed shell to be reaped before the QProcess is destroyed.
        process.waitForFinished();
        return path;
    }
    // A shell ended by a signal has no exit code of its own, so -1 stays.
    if (exitStatus && process.exitStatus() == QProcess::NormalExit)
        *exitStatus = process.exitCode();
    return path;
}

} // namespace

// The tests follow the course of a run. One that never started or timed out is told first, without
// an exit status, because its exitCode holds no answer from the program.
Result CommandResult::outcome(const QString& what) const
{
    if (!started)
        return Result::failure(QStringLiteral("%1 could not be started").arg(what));
    if (timedOut)
        return Result::failure(QStringLiteral("%1 did not finish in time").arg(what));
    if (exitCode == 0)
        return {};
    // With joinStandardError the error text went to output, so errorOutput is empty and the
    // general sentence is used.
    const QString error = QString::fromUtf8(errorOutput).trimmed();
    return Result::failure(error.isEmpty() ? QStringLiteral("%1 failed").arg(what) : error, exitCode);
}

CommandResult RunCommand(const QString& program, const QStringList& arguments, const RunOptions& options)
{
    // The call blocks until the program ends or times out. The check exists only in builds with
    // Qt's assertions enabled.
    Q_ASSERT_X(Dispatch::mayBlock(), "RunCommand", "a command on the window's thread");
    CommandResult result;
    if (holdsNul(program, arguments))
        return result;
    QProcess process;
    process.setProcessChannelMode(options.joinStandardError ? QProcess::MergedChannels : QProcess::SeparateChannels);
    if (options.input.isEmpty())
        process.setStandardInputFile(QProcess::nullDevice());
    if (!options.environment.isEmpty()) {
        // setProcessEnvironment replaces the whole environment, so the inherited one is copied
        // first and the entries are laid over it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& entry : options.environment) {
            const qsizetype eq = entry.indexOf(QLatin1Char('='));
            // Split at the first "=", so "A=b=c" sets A to "b=c". An entry without a name or
            // without "=" is skipped.
            if (eq > 0)
                env.insert(entry.left(eq), entry.mid(eq + 1));
        }
        process.setProcessEnvironment(env);
    }
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        qCDebug(lcRunner).noquote() << "Could not start" << program << ":" << process.errorString();
        return result;
    }
    result.started = true;
    if (!options.input.isEmpty()) {
        // QProcess writes it from its buffer while waiting for the end.
        process.write(options.input);
        // Signals the end of input once the buffer is written; a program that reads to the end
        // would otherwise wait until the timeout.
        process.closeWriteChannel();
    }
    if (!process.waitForFinished(options.timeoutMs)) {
        qCWarning(lcRunner).noquote() << "Timed out after" << options.timeoutMs << "ms:" << program << arguments.join(QLatin1Char(' '));
        // No return here: whatever the program wrote before it was killed is still collected
        // below.
        result.timedOut = true;
        process.kill();
        process.waitForFinished();
    }
    result.output = process.readAllStandardOutput();
    // Joined, the error text is already in the output.
    if (!options.joinStandardError)
        result.errorOutput = process.readAllStandardError();
    // After a kill or a crash exitCode keeps its -1, so it cannot be read as success.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

QString ExecCommand(const QByteArray& commandLine)
{
    return runToTemporaryFile(commandLine, "VKRTray.plist");
}

QString QBExecCommand(const QByteArray& commandLine)
{
    return runToTemporaryFile(commandLine, "kelmora.plist");
}

// Shares its file with QBExecCommand, so a call of either replaces the output of the other.
QString CleanExecCommand(const QByteArray& commandLine)
{
    return runToTemporaryFile(commandLine, "kelmora.plist");
}

QString aepairExecCommand(const QByteArray& commandLine)
{
    return runToTemporaryFile(commandLine, "DMStartMenuRepairTemp.plist");
}

QString eraserExecCommand(const QByteArray& commandLine)
{
    return runToTemporaryFile(commandLine, "eraserVolumeTemp.plist");
}

QString renameExecCommand(const QByteArray& commandLine)
{
    return runToTemporaryFile(commandLine, "NTFSRepairTemp.plist");
}

QString ExecCommand(const QByteArray& commandLine, int& exitStatus)
{
    return runToTemporaryFile(commandLine, "VKRTray.plist", &exitStatus);
}

QString QBExecCommand(const QByteArray& commandLine, int& exitStatus)
{
    return runToTemporaryFile(commandLine, "kelmora.plist", &exitStatus);
}

QString aepairExecCommand(const QByteArray& commandLine, int& exitStatus)
{
    return runToTemporaryFile(commandLine, "DMStartMenuRepairTemp.plist", &exitStatus);
}

QString eraserExecCommand(const QByteArray& commandLine, int& exitStatus)
{
    return runToTemporaryFile(commandLine, "eraserVolumeTemp.plist", &exitStatus);
}

QString renameExecCommand(const QByteArray& commandLine, int& exitStatus)
{
    return runToTemporaryFile(commandLine, "NTFSRepairTemp.plist", &exitStatus);
}

// Gives an empty but non-null text when the program did not start or timed out, and a null one
// when its output is not UTF-8. The exit code is not looked at, so the output of a failed program
// is returned like any other.
QString PipeCommand(const QString& launchPath, const QStringList& arguments, bool joinStandardError, bool waitForExit)
{
    // QProcess reads until the program ends either way; the flag only matters
    // for programs that close their output early, which none of ours do.
    Q_UNUSED(waitForExit);
    RunOptions options;
    options.joinStandardError = joinStandardError;
    const CommandResult result = RunCommand(launchPath, arguments, options);
    if (!result.started)
        return QStringLiteral("");
    if (result.timedOut)
        return QStringLiteral("");
    return decodeUtf8(result.output);
}

bool LaunchCommand(const QString& launchPath, const QStringList& arguments)
{
    if (holdsNul(launchPath, arguments))
        return false;
    QProcess process;
    process.setProgram(launchPath);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    // True says only that the program was started; how it ends is not reported.
    if (process.startDetached())
        return true;
    qCWarning(lcRunner).noquote() << "Could not start" << launchPath;
    return false;
}

void endWithStarter(QProcess& process)
{
    // Taken in the parent, because getpid in the modifier would give the child's own id.
    const pid_t starter = ::getpid();
    // Runs in the child between fork and exec, so it keeps to plain system calls. The request
    // comes before the parent check: a starter that ends later triggers the signal, and one that
    // ended earlier shows as a different parent.
    process.setChildProcessModifier([starter] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The starter may have gone before the request was made.
        if (::getppid() != starter)
            ::_exit(1);
    });
}

QString shellQuote(const QString& value)
{
    QString quoted = value;
    // Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'. An
    // empty value becomes '' and still counts as a word.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QByteArray shellLine(const QString& program, const QStringList& arguments)
{
    QStringList words{shellQuote(program)};
    for (const QString& argument : arguments)
        words << shellQuote(argument);
    return words.join(QLatin1Char(' ')).toUtf8();
}

QString decodeUtf8(const QByteArray& bytes)
{
    // Empty input gives an empty, non-null text, so that null is left to mean invalid bytes.
    if (bytes.isEmpty())
        return QStringLiteral("");
    // Stateless makes a character cut off at the end an error instead of keeping it for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens in this conversion to QString, so hasError is asked only afterwards.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {};
    return text;
}

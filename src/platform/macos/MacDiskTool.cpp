/*
 * Runs diskutil and turns its property-list answers into dictionaries or failures. Most operations
 * build an argument list and go through run(), which quotes it into a shell line, passes it to the
 * chosen runner and reads the file whose path the runner returns. One mutex covers both the run
 * and the read. Erasing an APFS volume is the exception: it starts diskutil detached and does not
 * wait.
 */
#include "platform/macos/MacDiskTool.h"

#include "platform/Platform.h"
#include "shell/runner/Runner.h"
#include "shell/settings/PropertyList.h"

#include <QMutexLocker>
#include <QProcess>

namespace {

const QString kDiskutil = QStringLiteral("diskutil");

} // namespace

ResultOf<QVariantMap> MacDiskTool::run(Runner runner, const QStringList& arguments)
{
    // Held until the answer has been parsed; released any earlier, another run could overwrite the
    // file before it is read.
    QMutexLocker lock(&mutex_);
    int status = -1;
    const QString path = runner(shellLine(kDiskutil, arguments), status);
    if (path.isNull())
        return Result::failure(QStringLiteral("diskutil %1 could not be run").arg(arguments.value(0)));
    const QVariantMap answer = PropertyList::readDictionary(path);
    // The answer is parsed before the status is judged because the reason for a failure is inside
    // it. Without an "ErrorMessage", a failed {"rename", "disk2s1", "Data"} reads "diskutil rename
    // failed".
    if (status != 0) {
        // diskutil names the reason in its answer when it was asked for a plist.
        const QString reason = answer.value(QStringLiteral("ErrorMessage")).toString();
        return Result::failure(reason.isEmpty() ? QStringLiteral("diskutil %1 failed").arg(arguments.value(0)) : reason,
                               status);
    }
    return answer;
}

ResultOf<QVariantMap> MacDiskTool::listDisks()
{
    // The mutex is not recursive, so this method must not call run() while holding it.
    QMutexLocker lock(&mutex_);
    int status = -1;
    const QString path = ExecCommand(shellLine(kDiskutil, {QStringLiteral("list"), QStringLiteral("-plist")}), status);
    if (path.isNull())
        return Result::failure(QStringLiteral("diskutil list error"));
    return PropertyList::readDictionary(path);
}

QVariantMap MacDiskTool::diskInfo(const QString& deviceIdentifier)
{
    return run(ExecCommand, {QStringLiteral("info"), QStringLiteral("-plist"), QStringLiteral("/dev/") + deviceIdentifier})
        .value();
}

QVariantMap MacDiskTool::volumeInfoByName(const QString& volumeName)
{
    return run(aepairExecCommand, {QStringLiteral("info"), QStringLiteral("-plist"), volumeName}).value();
}

Result MacDiskTool::mount(const QString& deviceIdentifier)
{
    return run(renameExecCommand, {QStringLiteral("mount"), deviceIdentifier});
}

Result MacDiskTool::unmount(const QString& deviceIdentifier)
{
    return run(renameExecCommand, {QStringLiteral("unmount"), deviceIdentifier});
}

Result MacDiskTool::rename(const QString& identifier, const QString& newName)
{
    return run(QBExecCommand, {QStringLiteral("rename"), identifier, newName});
}

Result MacDiskTool::eraseVolume(const QString& typeWord, const QString& name, const QString& target)
{
    return run(eraserExecCommand, {QStringLiteral("eraseVolume"), typeWord, name, target});
}

// Success means only that diskutil was started; the outcome of the erase is not reported here. No
// runner file is involved, so the mutex is not needed.
Result MacDiskTool::eraseApfsVolume(const QString& name, const QString& deviceIdentifier)
{
    const QString program = platform_.toolPath(QStringLiteral("/usr/sbin/diskutil"));
    QProcess process;
    process.setProgram(program);
    process.setArguments({QStringLiteral("eraseVolume"), QStringLiteral("APFS"), name, QStringLiteral("/dev/") + deviceIdentifier});
    // With the null device as input, a prompt meets end of file instead of waiting for an answer.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        return Result::failure(QStringLiteral("%1 could not be started").arg(program));
    return {};
}

Result MacDiskTool::eject(const QString& identifier)
{
    return run(aepairExecCommand, {QStringLiteral("eject"), identifier});
}

/*
 * Turns each disk request into one diskutil command and reports how it ended. Requests go through
 * run(), which takes the runner as a function pointer and reads the property list that runner
 * leaves behind; erasing an APFS volume is the exception, launched directly with no lock held and
 * no answer read.
 */
#include "platform/macos/MacDiskTool.h"

#include "platform/Platform.h"
#include "base/runner/Runner.h"
#include "base/settings/PropertyList.h"

#include <QMutexLocker>

namespace {

const QString kDiskutil = QStringLiteral("diskutil");

} // namespace

ResultOf<QVariantMap> MacDiskTool::run(Runner runner, const QStringList& arguments)
{
    // Held past the runner call until the file is parsed, because the returned path may name the
    // same file as the next run's.
    QMutexLocker lock(&mutex_);
    int status = -1;
    const QString path = runner(shellLine(kDiskutil, arguments), status);
    // A null path is taken as a command that did not run, so status is not looked at.
    if (path.isNull())
        return Result::failure(QStringLiteral("diskutil %1 could not be run").arg(arguments.value(0)));
    // Read before the status is checked, since a failed run may carry its reason here.
    const QVariantMap answer = PropertyList::readDictionary(path);
    if (status != 0) {
        // diskutil names the reason in its answer when it was asked for a plist.
        const QString reason = answer.value(QStringLiteral("ErrorMessage")).toString();
        // With exit status 1 and no ErrorMessage, a failed "mount" reads "diskutil mount failed"
        // and carries code 1.
        return Result::failure(reason.isEmpty() ? QStringLiteral("diskutil %1 failed").arg(arguments.value(0)) : reason,
                               status);
    }
    return answer;
}

ResultOf<QVariantMap> MacDiskTool::listDisks()
{
    // A run that succeeds but has no list under this key becomes a failure too. The check of ok()
    // must come first, as value() is only meaningful after it.
    const ResultOf<QVariantMap> answer = run(ExecCommand, {QStringLiteral("list"), QStringLiteral("-plist")});
    if (answer.ok() && answer.value().value(QStringLiteral("AllDisksAndPartitions")).typeId() != QMetaType::QVariantList)
        return Result::failure(QStringLiteral("diskutil list gave no disk list"));
    return answer;
}

QVariantMap MacDiskTool::diskInfo(const QString& deviceIdentifier)
{
    return run(ExecCommand, {QStringLiteral("info"), QStringLiteral("-plist"), QStringLiteral("/dev/") + deviceIdentifier})
        .value();
}

QVariantMap MacDiskTool::volumeInfo(const DiskDevice& device)
{
    return run(aepairExecCommand, {QStringLiteral("info"), QStringLiteral("-plist"), device.identifier}).value();
}

Result MacDiskTool::mount(const DiskDevice& device)
{
    // The answer's dictionary is dropped in the conversion to Result; only success, or the message
    // and code, reaches the caller.
    return run(renameExecCommand, {QStringLiteral("mount"), device.identifier});
}

Result MacDiskTool::unmount(const DiskDevice& device)
{
    return run(renameExecCommand, {QStringLiteral("unmount"), device.identifier});
}

Result MacDiskTool::rename(const DiskDevice& device, const QString& newName)
{
    return run(QBExecCommand, {QStringLiteral("rename"), device.identifier, newName});
}

Result MacDiskTool::eraseVolume(const QString& typeWord, const QString& name, const DiskDevice& device, bool byDevicePath)
{
    // With byDevicePath set, disk2s1 is passed as /dev/disk2s1.
    const QString target = byDevicePath ? QStringLiteral("/dev/") + device.identifier : device.identifier;
    return run(eraserExecCommand, {QStringLiteral("eraseVolume"), typeWord, name, target});
}

Result MacDiskTool::eraseApfsVolume(const QString& name, const DiskDevice& device)
{
    // Started by its path without a shell; the runner refuses a NUL here as
    // the shell-line runners do, rather than let it cut the name short.
    const QString program = platform_.toolPath(QStringLiteral("/usr/sbin/diskutil"));
    // Success means only that the launch was accepted: no exit status is read, so an erase that
    // fails later is not reported here.
    if (!LaunchCommand(program, {QStringLiteral("eraseVolume"), QStringLiteral("APFS"), name, QStringLiteral("/dev/") + device.identifier}))
        return Result::failure(QStringLiteral("diskutil eraseVolume could not be run"));
    return {};
}

Result MacDiskTool::eject(const DiskDevice& device)
{
    return run(aepairExecCommand, {QStringLiteral("eject"), device.identifier});
}

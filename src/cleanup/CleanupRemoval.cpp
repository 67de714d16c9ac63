/*
 * Carries a list of gathered tree nodes through one trash or delete run. setItems() fixes what is
 * taken, canRun() and description() answer from it, and makeJob() packs it into a job that calls
 * Controller::removeNode() per node and records each outcome in the same order.
 */
#include "cleanup/CleanupRemoval.h"

#include "base/format/Format.h"
#include "base/Logging.h"

#include <QCoreApplication>
#include <QFile>

void CleanupRemoval::setItems(const QList<Controller::NodeAddress>& addresses, quint64 bytes, Controller::Removal kind)
{
    addresses_ = addresses;
    bytes_ = bytes;
    kind_ = kind;
}

Result CleanupRemoval::canRun() const
{
    if (addresses_.isEmpty())
        return nothingChosen();
    return {};
}

QString CleanupRemoval::description() const
{
    if (kind_ == Controller::Removal::Delete)
        return deletionText(addresses_.size(), bytes_);
    return QCoreApplication::translate("CleanupRemoval", "将 %n 个项目移到废纸篓，共 %1。", nullptr, int(addresses_.size()))
        .arg(PublicUtilities::longlongDiskSize(qint64(bytes_)));
}

QString CleanupRemoval::deletionText(qsizetype items, quint64 bytes)
{
    // Static, so the text can be had without a prepared run. The translation context is
    // DownloadViewController, and the lookup depends on that name.
    return QCoreApplication::translate("DownloadViewController", "将永久删除 %n 个项目，共 %1。删除后无法恢复，也不会放入废纸篓。",
                                       nullptr, int(items))
        .arg(PublicUtilities::longlongDiskSize(qint64(bytes)));
}

Operation::Job CleanupRemoval::makeJob() const
{
    // The list and kind are copied into the job, so a later setItems() does not change a run
    // already under way.
    return [addresses = addresses_, kind = kind_](Progress& progress) {
        OperationOutcome outcome;
        const int n = int(addresses.size());
        for (int i = 0; i < n; ++i) {
            const QString path = QFile::decodeName(addresses.at(i).path);
            // Checked between nodes only. A stop before the third of five leaves two entries in
            // outcome.items, and the untouched nodes get none.
            if (progress.stopRequested()) {
                outcome.stopped = true;
                break;
            }
            progress.step(i, n, path);
            const Controller::NodeRemoval removal = Controller::removeNode(addresses.at(i), kind);
            if (!removal.gone)
                qCWarning(lcCleanup).noquote() << "Not removed:" << path << removal.reason;
            // A failed node is recorded and the loop goes on. Controller::removalFinished()
            // matches entries to nodes by index, so each attempted node needs exactly one.
            outcome.items.append({path, removal.gone, removal.reason, removal.bytes, {}});
        }
        return outcome;
    };
}

Dispatch::SerialQueue& CleanupRemoval::queue() const
{
    return Dispatch::queue(QStringLiteral("cleanup"));
}

/*
 * Lists the volumes and mounts, unmounts, ejects, renames or erases one of them. runDisk() checks
 * the words first, then has findVolume() read the disk list, and passes the record it found, with
 * the whole list, to the operation object for the action. report() turns the outcome into messages
 * on standard error and an exit status. Status 2 means a wrong command line, 1 that the work was
 * not done.
 */
#include "cli/DiskCommand.h"

#include "disk/CVolumeMgr.h"
#include "disk/DiskOperations.h"
#include "disk/DiskRules.h"
#include "disk/VolumeOperations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <iterator>

namespace Cli {
namespace {

const char* const kUsage =
    "usage: zelvorn disk mount|unmount|eject ID   (ID: the device, disk2s1 or sdb1, as \"zelvorn disks\" lists it)\n"
    "       zelvorn disk rename ID NAME\n"
    "       zelvorn disk format ID TYPE NAME --yes   (TYPE: \"ExFAT\", \"MS-DOS FAT32\", \"Journaled HFS+\")\n";

int usage(const QString& problem = {})
{
    QTextStream err(stderr);
    if (!problem.isEmpty())
        err << "zelvorn: " << problem << '\n';
    err << kUsage;
    return 2;
}

const QStringList kTypeWords{QStringLiteral("ExFAT"), QStringLiteral("MS-DOS FAT32"), QStringLiteral("Journaled HFS+")};

// The listed record of ID (its identifier disk2s1 or sdb1, or its node
// /dev/sdb1), never one found by a label or UUID that two volumes may
// share; null, with the reason told, when there is none. `all` gets every
// record so that the running system's disk can be recognised.
VolumeRef findVolume(const QString& identifier, QList<VolumeRef>& all)
{
    QTextStream err(stderr);
    const DiskOperations::Listing listing = DiskOperations::loadVolumes(CVolumeMgr::Guard::Bypass);
    if (!listing->ok()) {
        err << "zelvorn: the disk list could not be read: " << listing->describe() << '\n';
        return nullptr;
    }
    // Filled before the search, so the caller has the full list that the operations take beside
    // the record; after a failed read it is left as it was.
    all = listing->value();
    // The identifier is compared whole and with case. The node counts only when the record has
    // one, so that an empty ID cannot match a missing node.
    for (const VolumeRef& record : all)
        if (record->volumePath == identifier || (!record->volRootDir.isEmpty() && record->volRootDir == identifier))
            return record;
    err << "zelvorn: no listed volume " << identifier << " (name it by its device, as \"zelvorn disks\" lists it)\n";
    return nullptr;
}

// What the operation came to: its refusal, or each volume's reason.
int report(const OperationOutcome& outcome)
{
    QTextStream err(stderr);
    if (outcome.refused()) {
        err << "zelvorn: " << outcome.refusal.message() << '\n';
        return 1;
    }
    for (const ItemOutcome& item : outcome.stayed())
        err << "zelvorn: " << item.reason << '\n';
    return outcome.succeeded() ? 0 : 1;
}

int format(const VolumeRef& record, const QList<VolumeRef>& all, const QString& typeWord, const QString& name, bool confirmed)
{
    EraseVolume erase(record, all);
    erase.choose(name, typeWord);
    // The request depends on the file system the device has now; a refused
    // volume is not even asked.
    const bool allowed = erase.canRun().ok();
    if (allowed)
        record->volumeType = DiskOperations::volumeTypeOf(*record);
    // An allowed erase without --yes stops after describing what it would do; status 1 tells a
    // script that nothing was erased.
    if (!confirmed && allowed) {
        const DiskRules::EraseRequest request = erase.request();
        QTextStream(stderr) << "zelvorn: this would erase every file on \"" << record->volumeName << "\" (" << record->volumePath << ", "
                            << record->diskType << ", " << record->volumeTotalSize << ") and make it " << request.typeWord
                            << " named \"" << request.name << "\"; add --yes to do it\n";
        return 1;
    }
    // A volume that canRun() turns down gets here even without --yes, and it is runHere() that
    // must refuse it and supply the message. Keep that in mind when changing the conditions above.
    return report(erase.runHere());
}

int rename(const VolumeRef& record, const QList<VolumeRef>& all, const QString& name)
{
    RenameVolume renaming(record, all, name);
    // FAT names are upper case: the file system the device has now decides.
    if (renaming.canRun().ok())
        record->volumeType = DiskOperations::volumeTypeOf(*record);
    const OperationOutcome outcome = renaming.runHere();
    // A blank NAME is a wrong command line and gets the usage with status 2; other refusals go
    // through report() and give 1. The count of words does not catch it, since an empty quoted
    // argument is still a word.
    if (outcome.refused() && renaming.nameIsBlank())
        return usage(outcome.refusal.message());
    return report(outcome);
}

} // namespace

int runDisks(const QStringList& arguments)
{
    bool json = false;
    for (const QString& argument : arguments) {
        if (argument != QLatin1String("--json")) {
            QTextStream(stderr) << "zelvorn: unexpected argument \"" << argument << "\"\nusage: zelvorn disks [--json]\n";
            return 2;
        }
        json = true;
    }
    const std::optional<ResultOf<QVariantList>> listed = CVolumeMgr(CVolumeMgr::Guard::Bypass).enumDiskVolumesInfo();
    if (!listed->ok()) {
        QTextStream(stderr) << "zelvorn: the disk list could not be read: " << listed->describe() << '\n';
        return 1;
    }
    const QVariantList& volumes = listed->value();
    QTextStream out(stdout);
    if (json) {
        out << QJsonDocument(QJsonArray::fromVariantList(volumes)).toJson(QJsonDocument::Indented);
        return 0;
    }
    // Rows are filled in this order, and the code below changes cells 3 and 4, the free and total
    // size, by position; if a column moves, those numbers must follow.
    static const char* const columns[] = {"volumePath", "volumeName", "FilesystemName", "volumeFreeSize", "volumeTotalSize",
                                          "MountPoint"};
    QList<QStringList> rows;
    QList<int> widths(std::size(columns), 0);
    for (const QVariant& volume : volumes) {
        const QVariantMap description = volume.toMap();
        QStringList row;
        for (const char* column : columns)
            row << description.value(QLatin1String(column)).toString();
        row[3] = row[3] + QStringLiteral(" free");
        row[4] = row[4] + (description.value(QStringLiteral("Ejectable")).toBool() ? QStringLiteral(" external")
                                                                                   : QStringLiteral(" built-in"));
        // Measured after the words free, external and built-in are added, so the widths include
        // them. With the names USB and Backup the column is 6 wide and USB gets three spaces.
        for (int i = 0; i < row.size(); ++i)
            widths[i] = std::max<int>(widths[i], row[i].size());
        rows << row;
    }
    for (const QStringList& row : rows) {
        QStringList cells;
        for (int i = 0; i < row.size(); ++i)
            cells << (i + 1 < row.size() ? row[i].leftJustified(widths[i]) : row[i]);
        // The last column is not padded, and trimmed() drops the spaces left at the end when a
        // volume has no mount point.
        out << cells.join(QStringLiteral("  ")).trimmed() << '\n';
    }
    return 0;
}

int runDisk(const QStringList& arguments)
{
    QStringList words = arguments;
    // --yes is taken out wherever it stands, before the words are counted: "format --yes sdb1
    // ExFAT STICK" and "format sdb1 ExFAT STICK --yes" both leave four words. Only format looks at
    // it.
    const bool confirmed = words.removeAll(QStringLiteral("--yes")) > 0;
    const QString action = words.value(0);
    const QHash<QString, int> arity{{QStringLiteral("mount"), 2}, {QStringLiteral("unmount"), 2}, {QStringLiteral("eject"), 2},
                                    {QStringLiteral("rename"), 3}, {QStringLiteral("format"), 4}};
    if (arity.value(action) != words.size())
        return usage();
    // Compared with case, so exfat is refused, and before the disk list is read. A format has
    // passed the count of four words by now, so words[2] exists.
    if (action == QLatin1String("format") && !kTypeWords.contains(words[2]))
        return usage(QStringLiteral("unknown file system \"%1\"").arg(words[2]));
    QList<VolumeRef> all;
    const VolumeRef record = findVolume(words[1], all);
    if (!record)
        return 1;
    if (action == QLatin1String("mount") || action == QLatin1String("unmount")) {
        const auto direction = action == QLatin1String("mount") ? MountVolume::Direction::Mount : MountVolume::Direction::Unmount;
        return report(MountVolume(record, all, direction).runHere());
    }
    if (action == QLatin1String("eject"))
        return report(EjectVolume(record, all).runHere());
    if (action == QLatin1String("rename"))
        return rename(record, all, words[2]);
    return format(record, all, words[2], words[3], confirmed);
}

} // namespace Cli

/*
 * Lists the volumes and mounts, unmounts, ejects, renames or formats one of them. The action is
 * chosen by its word together with the number of words, and whatever fits no form gets the usage
 * text. Mount, unmount and eject pass on a fresh record that holds only the ID. Rename and format
 * look the ID up among the loaded volumes, refuse one that holds the running system and fill in
 * its type before going on. The outcome of an operation becomes the exit status in one shared
 * place.
 */
#include "cli/DiskCommand.h"

#include "disk/CVolumeMgr.h"
#include "disk/DiskOperations.h"
#include "disk/DiskRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <iterator>

namespace Cli {
namespace {

const char* const kUsage =
    "usage: zelvorn disk mount|unmount|eject ID\n"
    "       zelvorn disk rename ID NAME\n"
    "       zelvorn disk format ID TYPE NAME --yes   (TYPE: \"ExFAT\", \"MS-DOS FAT32\", \"Journaled HFS+\")\n";

// Without a problem text only the usage is printed; the status is 2 either way.
int usage(const QString& problem = {})
{
    QTextStream err(stderr);
    if (!problem.isEmpty())
        err << "zelvorn: " << problem << '\n';
    err << kUsage;
    return 2;
}

int report(const Result& result)
{
    if (result.ok())
        return 0;
    QTextStream(stderr) << "zelvorn: " << result.describe() << '\n';
    // A failure must not look like success to a script. A failure with status 5 exits with 5, one
    // without a status exits with 1, and one that carries 0 is turned into 1.
    return result.exitStatus().value_or(1) == 0 ? 1 : result.exitStatus().value_or(1);
}

// The listed record of ID (disk2s1, sdb1 or /dev/sdb1), with every record
// so that the running system's disk can be recognised.
VolumeRef findVolume(const QString& identifier, QList<VolumeRef>& all)
{
    // The full list goes back to the caller through all, because the running system check needs
    // the other records as well. A null result means that no record matched.
    all = DiskOperations::loadVolumes(CVolumeMgr::Guard::Bypass);
    QString wanted = identifier;
    // Records are compared without the device prefix, so "/dev/sdb1" is cut to "sdb1" first.
    if (wanted.startsWith(QLatin1String("/dev/")))
        wanted = wanted.mid(5);
    for (const VolumeRef& record : all)
        if (record->volumePath == wanted)
            return record;
    return nullptr;
}

int format(const QString& identifier, const QString& typeWord, const QString& name, bool confirmed)
{
    QTextStream err(stderr);
    // The type must match one of these texts exactly, including case; this is settled before the
    // disks are read.
    if (!QStringList{QStringLiteral("ExFAT"), QStringLiteral("MS-DOS FAT32"), QStringLiteral("Journaled HFS+")}.contains(typeWord))
        return usage(QStringLiteral("unknown file system \"%1\"").arg(typeWord));
    QList<VolumeRef> all;
    const VolumeRef record = findVolume(identifier, all);
    if (!record) {
        err << "zelvorn: no listed volume " << identifier << '\n';
        return 1;
    }
    // Comes before the test for --yes, so confirming cannot get past it.
    if (DiskRules::holdsRunningSystem(*record, all)) {
        err << "zelvorn: " << identifier << " holds the running system and is not erased\n";
        return 1;
    }
    // The type has to be in the record before the erase request is derived from it.
    record->volumeType = DiskOperations::volumeTypeOf(record->volumeName);
    const DiskRules::EraseRequest request = DiskRules::eraseRequestFor(*record, name, typeWord);
    // The message takes type and name from the request rather than from the typed words, so it
    // shows what erase() would be given.
    if (!confirmed) {
        err << "zelvorn: this would erase every file on \"" << record->volumeName << "\" (" << record->volumePath << ", "
            << record->diskType << ", " << record->volumeTotalSize << ") and make it " << request.typeWord << " named \""
            << request.name << "\"; add --yes to do it\n";
        return 1;
    }
    return report(DiskOperations::erase(request));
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
    // No value means that the list could not be read. An empty list is a valid answer: it prints
    // "[]" or nothing and exits with 0.
    const std::optional<QVariantList> volumes = CVolumeMgr(CVolumeMgr::Guard::Bypass).enumDiskVolumesInfo();
    if (!volumes) {
        QTextStream(stderr) << "zelvorn: the disk list could not be read\n";
        return 1;
    }
    QTextStream out(stdout);
    if (json) {
        out << QJsonDocument(QJsonArray::fromVariantList(*volumes)).toJson(QJsonDocument::Indented);
        return 0;
    }
    // The order matters: the code below extends cells 3 and 4, the free and the total size, by
    // their index.
    static const char* const columns[] = {"volumePath", "volumeName", "FilesystemName", "volumeFreeSize", "volumeTotalSize",
                                          "MountPoint"};
    QList<QStringList> rows;
    QList<int> widths(std::size(columns), 0);
    for (const QVariant& volume : *volumes) {
        const QVariantMap description = volume.toMap();
        QStringList row;
        for (const char* column : columns)
            row << description.value(QLatin1String(column)).toString();
        row[3] = row[3] + QStringLiteral(" free");
        row[4] = row[4] + (description.value(QStringLiteral("Ejectable")).toBool() ? QStringLiteral(" external")
                                                                                   : QStringLiteral(" built-in"));
        // Measured after the suffixes are added, or the columns would come out too narrow.
        for (int i = 0; i < row.size(); ++i)
            widths[i] = std::max<int>(widths[i], row[i].size());
        rows << row;
    }
    for (const QStringList& row : rows) {
        QStringList cells;
        // The last cell needs no padding; trimmed() removes the blanks left at the end when a
        // volume has no mount point.
        for (int i = 0; i < row.size(); ++i)
            cells << (i + 1 < row.size() ? row[i].leftJustified(widths[i]) : row[i]);
        out << cells.join(QStringLiteral("  ")).trimmed() << '\n';
    }
    return 0;
}

int runDisk(const QStringList& arguments)
{
    QStringList words = arguments;
    // --yes may stand anywhere. It is taken out before the words are counted, so it does not
    // disturb the forms below.
    const bool confirmed = words.removeAll(QStringLiteral("--yes")) > 0;
    // Gives an empty string when there are no words, which ends at the usage text.
    const QString action = words.value(0);
    if (words.size() == 2 && (action == QLatin1String("mount") || action == QLatin1String("unmount"))) {
        VolumeObj record;
        record.volumePath = words[1];
        return report(DiskOperations::toggleMount(record, action == QLatin1String("unmount")));
    }
    if (words.size() == 2 && action == QLatin1String("eject")) {
        VolumeObj record;
        // Here the ID goes into diskUUID, not into volumePath as it does for mounting.
        record.diskUUID = words[1];
        return report(DiskOperations::eject(record));
    }
    if (words.size() == 3 && action == QLatin1String("rename")) {
        QList<VolumeRef> all;
        const VolumeRef record = findVolume(words[1], all);
        if (!record) {
            QTextStream(stderr) << "zelvorn: no listed volume " << words[1] << '\n';
            return 1;
        }
        if (DiskRules::holdsRunningSystem(*record, all)) {
            QTextStream(stderr) << "zelvorn: " << words[1] << " holds the running system and is not renamed\n";
            return 1;
        }
        record->volumeType = DiskOperations::volumeTypeOf(record->volumeName);
        const ResultOf<QString> renamed = DiskOperations::rename(*record, words[2]);
        // Success with a null string signals a blank name, so it is reported as wrong usage
        // instead of as a rename.
        if (renamed.ok() && renamed.value().isNull())
            return usage(QStringLiteral("the new name is blank"));
        return report(renamed);
    }
    // Type and name are one word each, so blanks need quoting: disk format sdb1 "MS-DOS FAT32"
    // DATA --yes.
    if (words.size() == 4 && action == QLatin1String("format"))
        return format(words[1], words[2], words[3], confirmed);
    return usage();
}

} // namespace Cli

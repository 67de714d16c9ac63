#include "DiskFixtures.h"

#include "base/settings/PropertyList.h"
#include "support/Fixtures.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

void answerDiskutilFrom(Sandbox& sandbox, const QString& machine)
{
    sandbox.useStandins({QStringLiteral("diskutil")});
    const QDir dir(fixturePath(QStringLiteral("disk/") + machine));
    sandbox.answer(QStringLiteral("diskutil"), {QStringLiteral("list"), QStringLiteral("-plist")},
                   readFixture(QStringLiteral("disk/%1/list.plist").arg(machine)));
    for (const QString& file : dir.entryList({QStringLiteral("info-*.plist")})) {
        // Cuts the identifier out of the file name: info-disk2s1.plist loses the 5 characters of
        // info- and the 6 of .plist, which leaves disk2s1.
        const QString id = file.mid(5).chopped(6);
        // Set twice below, for /dev/disk2s1 and for disk2s1, because the answers go by exact
        // arguments and a volume can be asked for in either form.
        const QByteArray information = readFixture(QStringLiteral("disk/%1/%2").arg(machine, file));
        for (const QString& name : {QStringLiteral("/dev/") + id, id})
            sandbox.answer(QStringLiteral("diskutil"), {QStringLiteral("info"), QStringLiteral("-plist"), name}, information);
    }
}

// Keys of informationById are bare identifiers such as disk2s1, and the /dev/ form is added here.
// A volume that is in the list but not in this map gets no info answer.
void answerDiskutil(Sandbox& sandbox, const QVariantMap& list, const QVariantMap& informationById)
{
    sandbox.useStandins({QStringLiteral("diskutil")});
    sandbox.answer(QStringLiteral("diskutil"), {QStringLiteral("list"), QStringLiteral("-plist")},
                   PropertyList::serialize(list, PropertyList::Format::Xml));
    for (auto it = informationById.begin(); it != informationById.end(); ++it) {
        const QByteArray information = PropertyList::serialize(it.value(), PropertyList::Format::Xml);
        for (const QString& name : {QStringLiteral("/dev/") + it.key(), it.key()})
            sandbox.answer(QStringLiteral("diskutil"), {QStringLiteral("info"), QStringLiteral("-plist"), name}, information);
    }
}

// The fixture is a file name under disk/, extension included, such as lsblk-desktop.json.
void answerLsblkFrom(Sandbox& sandbox, const QString& fixture)
{
    sandbox.useStandins({QStringLiteral("lsblk")});
    sandbox.answerAnything(QStringLiteral("lsblk"), readFixture(QStringLiteral("disk/") + fixture));
}

namespace {

// Only a null string becomes JSON null, while an empty one that is not null stays an empty text.
// Callers that want empty to mean null pass QString() themselves.
QJsonValue textOrNull(const QString& text)
{
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QJsonObject lsblkObject(const LsblkDevice& device)
{
    // Decides four members together: without a mount point, mountpoints holds a single null and
    // the three file system sizes are null as well.
    const bool mounted = !device.mountPoint.isEmpty();
    // For a mounted device of 4'000'000 bytes, fssize is 3'000'000, fsavail 2'000'000 and fsused
    // 750'000. A mounted device should be larger than 1'000'000 bytes for these to make sense. The
    // label alone keeps the difference between empty and null.
    QJsonObject object{
        {QStringLiteral("kname"), device.kname},
        {QStringLiteral("path"), QStringLiteral("/dev/") + device.kname},
        {QStringLiteral("type"), device.type},
        {QStringLiteral("fstype"), textOrNull(device.fstype.isEmpty() ? QString() : device.fstype)},
        {QStringLiteral("label"), textOrNull(device.label)},
        {QStringLiteral("uuid"), textOrNull(device.uuid.isEmpty() ? QString() : device.uuid)},
        {QStringLiteral("partuuid"), textOrNull(device.partuuid.isEmpty() ? QString() : device.partuuid)},
        {QStringLiteral("mountpoints"), QJsonArray{mounted ? QJsonValue(device.mountPoint) : QJsonValue(QJsonValue::Null)}},
        {QStringLiteral("size"), double(device.size)},
        // A file system a little smaller than its partition, a third of it
        // not available, a quarter used (the rest kept back for root).
        {QStringLiteral("fssize"), mounted ? QJsonValue(double(device.size - 1'000'000)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("fsavail"), mounted ? QJsonValue(double((device.size - 1'000'000) / 3 * 2)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("fsused"), mounted ? QJsonValue(double((device.size - 1'000'000) / 4)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("rm"), device.removable},
        {QStringLiteral("hotplug"), device.removable},
        {QStringLiteral("ro"), false},
        {QStringLiteral("tran"), textOrNull(device.tran.isEmpty() ? QString() : device.tran)},
        {QStringLiteral("model"), textOrNull(device.model.isEmpty() ? QString() : device.model)},
        {QStringLiteral("pttype"), textOrNull(device.pttype.isEmpty() ? QString() : device.pttype)},
    };
    // The children key is left out for a device without any. Each child goes through this same
    // function, so nesting can be as deep as the test needs.
    if (!device.children.isEmpty()) {
        QJsonArray children;
        for (const LsblkDevice& child : device.children)
            children.append(lsblkObject(child));
        object.insert(QStringLiteral("children"), children);
    }
    return object;
}

} // namespace

QByteArray lsblkJson(const QList<LsblkDevice>& disks)
{
    QJsonArray devices;
    for (const LsblkDevice& disk : disks)
        devices.append(lsblkObject(disk));
    return QJsonDocument(QJsonObject{{QStringLiteral("blockdevices"), devices}}).toJson(QJsonDocument::Compact);
}

// The JSON is made at the time of the call, so a later change to the devices needs another call to
// be seen.
void answerLsblk(Sandbox& sandbox, const QList<LsblkDevice>& disks)
{
    sandbox.useStandins({QStringLiteral("lsblk")});
    sandbox.answerAnything(QStringLiteral("lsblk"), lsblkJson(disks));
}

// Keeps the order and the length of the input: a description without a volumePath gives an empty
// string instead of being skipped.
QStringList volumePaths(const QVariantList& descriptions)
{
    QStringList paths;
    for (const QVariant& description : descriptions)
        paths << description.toMap().value(QStringLiteral("volumePath")).toString();
    return paths;
}

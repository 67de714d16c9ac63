#include "DiskFixtures.h"

#include "shell/settings/PropertyList.h"
#include "support/Fixtures.h"
#include "support/Sandbox.h"

#include <QDir>

void answerDiskutilFrom(Sandbox& sandbox, const QString& machine)
{
    sandbox.useStandins({QStringLiteral("diskutil")});
    const QDir dir(fixturePath(QStringLiteral("disk/") + machine));
    sandbox.answer(QStringLiteral("diskutil"), {QStringLiteral("list"), QStringLiteral("-plist")},
                   readFixture(QStringLiteral("disk/%1/list.plist").arg(machine)));
    // The files present decide which devices have an answer. A machine folder without info files
    // still gives a disk list, but no device information.
    for (const QString& file : dir.entryList({QStringLiteral("info-*.plist")})) {
        // Drops the 5 characters of "info-" and then the 6 of ".plist": "info-disk2s1.plist"
        // becomes "disk2s1", which is asked for as /dev/disk2s1.
        const QString id = file.mid(5).chopped(6);
        sandbox.answer(QStringLiteral("diskutil"), {QStringLiteral("info"), QStringLiteral("-plist"), QStringLiteral("/dev/") + id},
                       readFixture(QStringLiteral("disk/%1/%2").arg(machine, file)));
    }
}

void answerDiskutil(Sandbox& sandbox, const QVariantMap& list, const QVariantMap& informationById)
{
    sandbox.useStandins({QStringLiteral("diskutil")});
    sandbox.answer(QStringLiteral("diskutil"), {QStringLiteral("list"), QStringLiteral("-plist")},
                   PropertyList::serialize(list, PropertyList::Format::Xml));
    // The keys are bare identifiers such as "disk7s1"; the "/dev/" is added here, so a key that
    // already had it would never match a query.
    for (auto it = informationById.begin(); it != informationById.end(); ++it)
        sandbox.answer(QStringLiteral("diskutil"), {QStringLiteral("info"), QStringLiteral("-plist"), QStringLiteral("/dev/") + it.key()},
                       PropertyList::serialize(it.value(), PropertyList::Format::Xml));
}

void answerLsblkFrom(Sandbox& sandbox, const QString& fixture)
{
    sandbox.useStandins({QStringLiteral("lsblk")});
    // The answer does not depend on the arguments, so a test that cares about the lsblk options
    // has to check the call log itself.
    sandbox.answerAnything(QStringLiteral("lsblk"), readFixture(QStringLiteral("disk/") + fixture));
}

QStringList volumePaths(const QVariantList& descriptions)
{
    QStringList paths;
    for (const QVariant& description : descriptions)
        paths << description.toMap().value(QStringLiteral("volumePath")).toString();
    return paths;
}

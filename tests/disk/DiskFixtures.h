#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class Sandbox;

// A diskutil stand-in answering "list -plist" and "info -plist /dev/ID" (and
// "info -plist ID", the query by device) from a whole Mac's captured
// property lists (tests/fixtures/disk/<machine>/).
void answerDiskutilFrom(Sandbox& sandbox, const QString& machine);
// The same from dictionaries built by the test: list, then ID → information,
// which also answers "info -plist ID" (the query by device).
void answerDiskutil(Sandbox& sandbox, const QVariantMap& list, const QVariantMap& informationById);
// An lsblk stand-in answering with a captured JSON file of fixtures/disk/.
void answerLsblkFrom(Sandbox& sandbox, const QString& fixture);

// One device of an lsblk answer made by a test, with the fields the
// translation reads; children are its partitions or what it holds.
struct LsblkDevice {
    QString kname{};
    QString type = QStringLiteral("part");
    QString fstype{};
    QString label{}; // null: none
    QString uuid{};
    QString partuuid{};
    QString mountPoint{};
    quint64 size = 16'000'000'000;
    bool removable = false;
    QString tran{};
    QString model{};
    QString pttype{};
    QList<LsblkDevice> children{};
};
QByteArray lsblkJson(const QList<LsblkDevice>& disks);
void answerLsblk(Sandbox& sandbox, const QList<LsblkDevice>& disks);

// The "volumePath" of each description, in order.
QStringList volumePaths(const QVariantList& descriptions);

#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Builds the list of volumes a person manages from the disk utility's disk
// list and per-device information. A second enumeration within one second of
// the last is refused (mount events come in bursts); the command line has no
// bursts and goes around the guard.
class CVolumeMgr {
public:
    enum class Guard { Use, Bypass };
    explicit CVolumeMgr(Guard guard = Guard::Use) : guard_(guard) {}

    // Volume descriptions in disk order; none when the guard refuses or the
    // list command cannot be run.
    std::optional<QVariantList> enumDiskVolumesInfo();
    QVariantMap QBGetDiskInfo(const QString& deviceIdentifier);
    static QVariantMap MakeVolumeInfo(const QVariantMap& information);
    static void changeIValue();

private:
    bool appendPartition(const QVariantMap& entry, QString& recoveryId, QString& booterId, bool& remembered,
                         QVariantList& result);

    Guard guard_;
};

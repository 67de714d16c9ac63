#pragma once

#include "base/Result.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

// Builds the list of volumes a person manages from the disk utility's disk
// list and per-device information. A second enumeration within one second of
// the last is refused (mount events come in bursts); the command line has no
// bursts and goes around the guard.
class CVolumeMgr {
public:
    enum class Guard { Use, Bypass };
    explicit CVolumeMgr(Guard guard = Guard::Use) : guard_(guard) {}

    // Volume descriptions in disk order, or why the disk list could not be
    // read; none when the guard refuses (ask again once it is down).
    std::optional<ResultOf<QVariantList>> enumDiskVolumesInfo();
    // The rules over a disk list, asking informationOf for each device's
    // information dictionary (empty when there is none).
    static QVariantList volumesOf(const QVariantMap& list, const std::function<QVariantMap(const QString&)>& informationOf);
    static QVariantMap QBGetDiskInfo(const QString& deviceIdentifier);
    static QVariantMap MakeVolumeInfo(const QVariantMap& information);
    // The volume's name, or for a volume without one what tells it apart.
    static QString volumeNameFor(const QVariantMap& information);
    static void changeIValue();

private:
    Guard guard_;
};

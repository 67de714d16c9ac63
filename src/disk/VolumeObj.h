/*
 * Holds the facts about a volume as plain values, shared through VolumeRef, so a change made by
 * one holder is seen by the others.
 */
#pragma once

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <memory>

// One listed volume, filled from a volume description.
struct VolumeObj {
    QString volumeType;
    QString volumeName;
    QString volumePath;
    QString volumeMountPoint;
    QString volumeTotalSize;
    QString volumeFreeSize;
    // Sizes as numbers, beside the text forms above; 0 also stands for a size that was absent or
    // did not parse.
    qint64 volumeTotalSizeNum = 0;
    qint64 volumeFreeSizeNum = 0;
    QString BusProtocol;
    QString diskType;
    QString diskId;
    QString diskMediaName;
    QString diskSMARTStatus;
    QString diskContent;
    QString diskEx;
    QString vORpStr;
    QString diskUUID;
    // Filled from the "DeviceNode" entry.
    QString volRootDir;
    qint16 volumeNum = 0;
    QString parentWholeDisk;
    bool isInter = false;
    bool isSolidState = false;
    bool isWritable = false;
    bool isDisk = false;
    bool isOeners = false;
    qint32 chrCount = 0;
    bool bCanEject = false;

    static std::shared_ptr<VolumeObj> fromDescription(const QVariantMap& description);
};

using VolumeRef = std::shared_ptr<VolumeObj>;

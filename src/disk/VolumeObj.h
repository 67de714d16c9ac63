#pragma once

#include "platform/DiskTool.h"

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
    // What the file system counts as taken; the usage text shows it.
    qint64 volumeUsedSizeNum = 0;

    // What every operation on this volume is addressed by.
    DiskDevice device() const { return {volumePath, volRootDir}; }

    static std::shared_ptr<VolumeObj> fromDescription(const QVariantMap& description);
};

using VolumeRef = std::shared_ptr<VolumeObj>;

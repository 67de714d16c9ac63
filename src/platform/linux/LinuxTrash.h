#pragma once

#include "platform/Trash.h"

class Platform;

// The freedesktop Trash through GIO, so the desktop's Trash view restores
// what went there; emptying runs the bundle script "RTrash".
class LinuxTrash : public Trash {
public:
    explicit LinuxTrash(Platform& platform) : platform_(platform) {}
    Result moveToTrash(int folderFd, const QByteArray& name, const QByteArray& path) override;
    Result emptyTrash(qint32 systemVersion) override;
    // There is no such permission here.
    FullDiskAccess fullDiskAccessStatus() override { return Authorized; }
    Result requestFullDiskAccess() override { return {}; }

private:
    Platform& platform_;
};

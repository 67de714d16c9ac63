#pragma once

#include "platform/Trash.h"

class Platform;

// The freedesktop Trash, done here beneath descriptors so that the
// desktop's Trash view lists and restores what went there. Emptying asks
// the desktop first (gio) and then empties itself whatever that left.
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

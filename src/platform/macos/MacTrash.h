#pragma once

#include "platform/Trash.h"

class Platform;

// The Trash folders removed with the system's own tools, then the bundle
// script "RTrash" through the script host; full disk access probed on the
// Safari library, which only that permission may list.
class MacTrash : public Trash {
public:
    explicit MacTrash(Platform& platform) : platform_(platform) {}
    // Needs the workspace's recycle operation, which only a Mac build has.
    Result moveToTrash(int folderFd, const QByteArray& name, const QByteArray& path) override;
    Result emptyTrash(qint32 systemVersion) override;
    FullDiskAccess fullDiskAccessStatus() override;
    Result requestFullDiskAccess() override;

private:
    Platform& platform_;
};

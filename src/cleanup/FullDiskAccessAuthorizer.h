#pragma once

#include "platform/Trash.h"
#include "base/Result.h"

// Whether the program may empty the Trash, and the way to the setting that
// allows it. Emptying the Trash asks here first.
class FullDiskAccessAuthorizer {
public:
    static FullDiskAccessAuthorizer& sharedInstance();

    // 0 not determined, 1 denied, 2 authorized.
    Trash::FullDiskAccess authorizationStatus() const;
    // Opens the system's privacy settings where the permission is granted.
    Result requestAuthorization() const;

    struct EmptyTrashOutcome {
        bool needsFullDiskAccess = false;
        Result result;
    };
    // Empties the Trash unless this system needs full disk access for it and
    // the program lacks it. Blocks on the tools: call from a worker.
    static EmptyTrashOutcome emptyTrash(qint32 systemVersion);
};

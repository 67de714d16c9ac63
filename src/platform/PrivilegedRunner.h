#pragma once

#include "fs/RemovalRequest.h"
#include "fs/TreeRemoval.h"
#include "base/Result.h"

#include <vector>

// Removes what the user's own rights cannot, with administrator rights. All
// the requests of one run go in one call, so the system asks the user at
// most once; how long the right is kept after is the system's policy.
// Blocks: call from a worker.
class PrivilegedRunner {
public:
    virtual ~PrivilegedRunner() = default;
    // One report per request, in order; a failure when the right was not
    // given or the removal could not be started.
    virtual ResultOf<std::vector<RemovalReport>> removeWithAdministratorRights(const std::vector<RemovalRequest>& requests) = 0;
};

#pragma once

#include "platform/PrivilegedRunner.h"

// Administrator rights come from the Security framework, which this build
// cannot reach: every request fails the way a refused one does.
class MacPrivilegedRunner : public PrivilegedRunner {
public:
    ResultOf<std::vector<RemovalReport>> removeWithAdministratorRights(const std::vector<RemovalRequest>& requests) override
    {
        Q_UNUSED(requests);
        return Result::failure(QStringLiteral("no authorization service in this build"));
    }
};

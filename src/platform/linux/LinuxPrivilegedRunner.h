#pragma once

#include "platform/PrivilegedRunner.h"

// pkexec. Removal goes to our own helper (zelvorn-remove-helper in the
// libexec folder), the only program this starts with administrator rights:
// it checks every request again as root. Our polkit action names that
// helper and keeps the right for a while once given; where the action is
// not installed, pkexec's own one asks, once per run all the same.
class LinuxPrivilegedRunner : public PrivilegedRunner {
public:
    ResultOf<std::vector<RemovalReport>> removeWithAdministratorRights(const std::vector<RemovalRequest>& requests) override;
};

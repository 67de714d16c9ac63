#pragma once

#include "fs/RemovalRequest.h"
#include "fs/TreeRemoval.h"

#include <string>
#include <vector>

// What the administrator-rights helper may remove for the user who asked,
// decided again as root from what it knows itself, never from what the
// asking program says about the folders.
struct AdministratorScope {
    // The user's home, with the links the system put on its way resolved
    // (/home may lead to /var/home); nothing inside it is ever followed.
    std::string home;
    // A leftover is an entry directly in one of these.
    std::vector<std::string> searchedFolders;
    // An application is an entry at any depth below one of these, on the
    // same file system.
    std::vector<std::string> applicationFolders;
    // Besides the root and the folders above: never removed, nor anything
    // that holds one. Every user's home belongs here.
    std::vector<std::string> homes;
};

namespace AdministratorRemoval {

// The scope of the user with this home (from the user database): the
// searched folders at their default places in it, the download folder of
// its user-dirs.dirs when that lies strictly inside the home (else
// ~/Downloads), and the application folders ~/Applications and /opt.
// False with the reason when the home is not a folder other than the root.
bool scopeForHome(const std::string& home, AdministratorScope& scope, std::string& error);

// Checks every request against the scope, in order, and removes what
// passes beneath a descriptor of its folder, with the identities listed.
// One report per request. Refused with reason Scope: a request outside the
// scope, one without identities, and one whose `after` request is not gone.
// Changed: a folder that is not the one listed any more or is reached
// through a link. MountPoint: an application folder below which another
// file system is mounted on the way.
std::vector<RemovalReport> removeAll(const std::vector<RemovalRequest>& requests, const AdministratorScope& scope);

} // namespace AdministratorRemoval

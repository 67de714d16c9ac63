#pragma once

#include "fs/FolderHandle.h"

#include <string>

// One item for a removal that must find it again later, perhaps in another
// process: the folder that held it when it was listed (its path with links
// resolved then, and what that folder was), its name there and what it was.
// The removal opens the folder again without following links, checks both
// identities and removes nothing else.
struct RemovalRequest {
    std::string folderPath;
    FileIdentity folder;
    std::string name;
    FileIdentity entry;
    // An application itself (its folder may lie at any depth below an
    // application folder), rather than a file it left in a searched folder.
    bool application = false;
    // The index of an earlier request of the same run that must be gone
    // before this one may go (the application a leftover belongs to), or -1.
    int after = -1;
};

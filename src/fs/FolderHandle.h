#pragma once

#include <string>
#include <sys/types.h>

// What a file or folder is, whatever name it has now: the device it lies on
// and its inode. A folder listed earlier is recognised by this when it is
// opened again, so a link or another folder swapped in under its name is
// never taken for it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

namespace FolderHandle {

// Opens an absolute folder path without following a link anywhere on the
// way (no component may be a link); -1 with errno set otherwise (ELOOP or
// ENOTDIR for a link). The descriptor is close-on-exec.
int openNoLinks(const std::string& absolutePath);
// Opens an entry of an open folder as a folder, never through a link.
int openEntry(int parentFd, const char* name);
// The identity of an open descriptor; false when fstat fails.
bool identify(int fd, FileIdentity& identity);
// openNoLinks and a check that the folder is still the one recorded; -1
// with errno ESTALE when another one has taken its place.
int reopen(const std::string& absolutePath, const FileIdentity& expected);

} // namespace FolderHandle

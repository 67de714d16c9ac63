#pragma once

#include "cleanup/FileNode.h"

#include <atomic>
#include <sys/types.h>

class TreeHandover;

// Walks one folder on the scanning thread and builds its subtree. Every
// folder is read through one open descriptor and its entries are looked at
// relative to it, without following links; a file counts its logical
// length (st_size), a folder the sum of what was walked inside it. Pseudo
// file systems (/proc, /sys and the like) are not entered.
class NodeTreeOperator {
public:
    NodeTreeOperator(TreeHandover& handover, const std::atomic<bool>& stop);

    // Walks the open folder dirFd (taken over and closed) of node; returns
    // total plus the bytes found. Every change goes to the handover.
    quint64 getFileSizeWithPat(int dirFd, const std::shared_ptr<FileNode>& node, quint64 total);
    // The object's own logical size (links not followed), 0 when unreadable.
    static quint64 getOneFileSizeWithPath(const QByteArray& path);
    // Opens a folder entry of parentFd for walking; -1 when it cannot be
    // opened or lies on a pseudo file system.
    static int openFolder(int parentFd, const char* name, dev_t parentDevice);

private:
    TreeHandover& handover_;
    const std::atomic<bool>& isStopScan_;
};

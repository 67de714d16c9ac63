#pragma once

#include "cleanup/FileNode.h"

#include <atomic>
#include <sys/types.h>

class NodeStore;
class Progress;
class TreeHandover;

// Walks one folder on a scanning thread and builds its subtree. Folders are
// read beneath descriptors, never through a link and never into another
// mount (a mount point shows as an empty folder), with a bounded number of
// open descriptors whatever the depth; a file counts its logical length
// (st_size), a folder the sum of what was walked inside it. Folders that
// could not be read are counted, never silently taken as empty.
class NodeTreeOperator {
public:
    NodeTreeOperator(TreeHandover& handover, const std::atomic<bool>& stop, Progress& pause);

    // Walks the open folder dirFd (taken over and closed) of node, making
    // the nodes beneath it in store; returns total plus the bytes found.
    // Every change goes to the handover.
    quint64 getFileSizeWithPat(int dirFd, NodeStore& store, FileNode* node, quint64 total);
    // The object's own logical size (links not followed), 0 when unreadable.
    static quint64 getOneFileSizeWithPath(const QByteArray& path);

private:
    TreeHandover& handover_;
    const std::atomic<bool>& isStopScan_;
    Progress& pause_;
};

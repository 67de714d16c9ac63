#pragma once

#include "cleanup/FileNode.h"

#include <QHash>

#include <chrono>
#include <functional>
#include <vector>

// One change the scanner makes to the shown tree. Millions of them pass
// through batches, so a change is 16 bytes.
struct TreeChange {
    enum Kind : quint8 {
        Append,  // a first-level folder, at the end of the root list
        Insert,  // sorted insertion into its father's children or the root list
        Resize,  // the node's size is now value; it moves to its place
        Total,   // the number of first-level entries is value
        Count,   // one more first-level entry is finished
        End,     // every first-level entry is finished
        Unreadable, // value more folders could not be read
    };
    TreeChange(Kind kind, FileNode* node, quint64 value) : value(value), node(node), kind(kind) {}

    quint64 value;
    NodeRef node;
    Kind kind;
};
static_assert(sizeof(TreeChange) == 16);

// Collects the scanner's changes in order and sends them on in batches, at
// most one batch per interval, so that the scanning thread never waits for
// the window and the window is not woken for every entry. One scanning
// thread only.
class TreeHandover {
public:
    using Send = std::function<void(std::vector<TreeChange> batch, bool last)>;

    explicit TreeHandover(Send send, std::chrono::milliseconds interval = std::chrono::milliseconds(50));
    // A hand-over of its own for another scanning thread, sending to the
    // same place at the same pace.
    TreeHandover sibling() const { return TreeHandover(send_, interval_); }

    void append(FileNode* node);
    void insert(FileNode* node);
    void resize(FileNode* node, quint64 size);
    void total(qint32 count);
    void count();
    void end();
    void unreadable();
    // Sends what is pending; the last batch goes even when empty.
    void flush(bool last = false);

private:
    void push(TreeChange change);

    Send send_;
    std::chrono::milliseconds interval_;
    std::chrono::nanoseconds lastSent_{};
    std::vector<TreeChange> pending_;
    // Where each node's pending resize sits, so a folder that grows with
    // every entry costs one change per batch.
    QHash<const FileNode*, size_t> resizes_;
};

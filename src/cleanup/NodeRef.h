#pragma once

#include "cleanup/NodeSpace.h"

class FileNode;

// A node named by 4 bytes: lists of millions of nodes hold these instead of
// pointers. It reads as the node's pointer wherever one is wanted.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(const FileNode* node) : ref_(node ? NodeSpace::refOf(node) : 0) {}

    FileNode* get() const { return ref_ ? static_cast<FileNode*>(NodeSpace::at(ref_)) : nullptr; }
    operator FileNode*() const { return get(); }
    FileNode* operator->() const { return get(); }
    FileNode& operator*() const { return *get(); }
    // The same node: the same 4 bytes.
    bool sameAs(NodeRef other) const { return ref_ == other.ref_; }

private:
    quint32 ref_ = 0;
};

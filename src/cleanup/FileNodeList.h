#pragma once

#include "cleanup/NodeRef.h"

#include <QtGlobal>

#include <initializer_list>

// A list of nodes in one block: its count and room ahead of the nodes'
// references, so an empty list is a single null pointer. A tree of
// millions of files keeps one in every folder. The nodes are not owned.
class FileNodeList {
public:
    using value_type = NodeRef;
    using iterator = NodeRef*;
    using const_iterator = const NodeRef*;

    FileNodeList() = default;
    FileNodeList(std::initializer_list<FileNode*> nodes);
    FileNodeList(const FileNodeList& other);
    FileNodeList(FileNodeList&& other) noexcept : d_(other.d_) { other.d_ = nullptr; }
    FileNodeList& operator=(FileNodeList other) noexcept
    {
        swap(other);
        return *this;
    }
    ~FileNodeList();

    qsizetype size() const { return d_ ? qsizetype(d_->size) : 0; }
    bool isEmpty() const { return size() == 0; }
    FileNode* at(qsizetype i) const { return begin()[i]; }
    FileNode* first() const { return at(0); }
    FileNode* last() const { return at(size() - 1); }
    bool contains(const FileNode* node) const;

    iterator begin() { return d_ ? d_->nodes() : nullptr; }
    iterator end() { return begin() + size(); }
    const_iterator begin() const { return d_ ? d_->nodes() : nullptr; }
    const_iterator end() const { return begin() + size(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    void append(NodeRef node);
    void append(const FileNodeList& nodes);
    // Takes nodes' block when this list is empty.
    void append(FileNodeList&& nodes);
    void push_back(NodeRef node) { append(node); }
    FileNodeList& operator<<(NodeRef node)
    {
        append(node);
        return *this;
    }
    void insert(qsizetype at, NodeRef node);
    // Takes out the first place that holds node; false when none does.
    bool removeOne(const FileNode* node);
    void reserve(qsizetype count);
    // Gives back the room beyond the nodes held.
    void squeeze();
    void clear();
    void swap(FileNodeList& other) noexcept
    {
        Block* mine = d_;
        d_ = other.d_;
        other.d_ = mine;
    }
    bool operator==(const FileNodeList& other) const;

private:
    struct Block {
        quint32 size;
        quint32 room;
        NodeRef* nodes() { return reinterpret_cast<NodeRef*>(this + 1); }
    };
    static_assert(sizeof(Block) % alignof(NodeRef) == 0);
    void makeRoom(qsizetype count);

    Block* d_ = nullptr;
};

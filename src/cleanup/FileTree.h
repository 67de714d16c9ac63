#pragma once

#include "cleanup/FileNode.h"

#include <QByteArray>
#include <QByteArrayView>

#include <list>
#include <memory>
#include <mutex>
#include <vector>

// The nodes one thread makes, each with its name (and a folder's list)
// behind it, in chunks of the node space that never move: the thread adds
// while the window reads earlier ones, and a node costs no allocation of its
// own. A store is written by one thread, and its nodes go with it, when
// their scan's origin goes.
class NodeStore {
public:
    explicit NodeStore(ScanOrigin& origin) : origin_(origin) {}
    ~NodeStore();
    NodeStore(const NodeStore&) = delete;
    NodeStore& operator=(const NodeStore&) = delete;

    // A first-level node of the origin's scan, or a node of its own whose
    // whole path the origin holds.
    FileNode* top(QByteArrayView name, bool isDirectory) { return make(name, isDirectory, nullptr); }
    FileNode* child(FileNode& father, QByteArrayView name, bool isDirectory) { return make(name, isDirectory, &father); }

private:
    FileNode* make(QByteArrayView name, bool isDirectory, FileNode* father);
    char* space(size_t bytes, size_t alignment);

    ScanOrigin& origin_;
    std::vector<NodeSpace::Chunk*> chunks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    // Their lists are let go with the store.
    std::vector<FileNode*> folders_;
};

// Where the nodes of one scan come from: the folder scanned (or a lone
// file's folder), that folder with links resolved and what it was when
// listed. It owns the stores that hold the scan's nodes, so holding it
// keeps every one of them; a node lives no longer than its origin.
struct ScanOrigin : std::enable_shared_from_this<ScanOrigin> {
    // Root paths are this folder and their name; or, for a node of its own,
    // wholePath.
    QByteArray folder;
    QByteArray wholePath;
    QByteArray listedPath;
    FileIdentity listed;

    // A store for one more thread's, or one more share's, nodes.
    NodeStore& newStore();
    // The store of the nodes made by hand beneath this origin's (main thread).
    NodeStore& handStore();

private:
    std::mutex storesMutex_;
    std::list<NodeStore> stores_;
    NodeStore* handStore_ = nullptr;
};

// The first-level nodes shown together, and the scans that keep them and
// all beneath them. Main thread, like the nodes.
class FileTree {
public:
    FileNodeList& roots() { return roots_; }
    const FileNodeList& roots() const { return roots_; }
    bool isEmpty() const { return roots_.isEmpty(); }

    // The origin of a scan that puts its nodes here; it stays as long as
    // the tree does.
    std::shared_ptr<ScanOrigin> newScan();
    // A node made by hand: one of its own whose path is path (which it
    // does not join the roots), or a child of father (which it does not
    // join father's children).
    FileNode* makeNode(const QByteArray& path, QByteArrayView name, bool isDirectory, FileNode* father);
    // Lets go of every node.
    void clear();
    void swap(FileTree& other) noexcept;

private:
    FileNodeList roots_;
    std::vector<std::shared_ptr<ScanOrigin>> scans_;
};

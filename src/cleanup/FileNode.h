#pragma once

#include "fs/FolderHandle.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>

class FileNode;
class NameStore;
using FileNodeList = QList<std::shared_ptr<FileNode>>;

// Where the nodes of one scan come from: the folder scanned (or a lone
// file's folder), that folder with links resolved and what it was when
// listed, and the store of the first-level files' names. The root nodes of
// the scan share it.
struct ScanOrigin;

// One entry of the cleanup tree. Names are kept as the file system's own
// bytes, so a name that is not valid UTF-8 can still be trashed or deleted.
// A tree holds up to millions of nodes, so a node is kept small: a path is
// composed from the father chain up to the scan's origin, and names sit in
// stores that never move (one per first-level folder, written by the
// thread that walks it, and the origin's for first-level files). A node
// therefore lives no longer than its root, as its path already needs.
// Lists and fields are touched on the main thread only; the scanner hands
// its changes over (EumeRoot).
class FileNode {
public:
    // A node of its own whose path is path (a root), or a child of father.
    FileNode(const QByteArray& path, QByteArrayView name, bool isDirectory, FileNode* father);
    // A first-level node of a scan: the origin's folder and name make its path.
    FileNode(const std::shared_ptr<ScanOrigin>& origin, QByteArrayView name, bool isDirectory);
    // A first-level file whose name goes into names, a store of the origin
    // that one thread writes (fileStore).
    FileNode(const std::shared_ptr<ScanOrigin>& origin, NameStore& names, QByteArrayView name);
    static NameStore& fileStore(ScanOrigin& origin);
    static std::shared_ptr<ScanOrigin> makeOrigin(const QByteArray& folder, const QByteArray& listedPath, const FileIdentity& listed);
    ~FileNode();
    FileNode(const FileNode&) = delete;
    FileNode& operator=(const FileNode&) = delete;

    QString name() const;
    // The bytes of the name, without a copy: valid while the node lives.
    QByteArray nativeName() const { return QByteArray::fromRawData(name_, nameLength_); }
    QString path() const;
    QByteArray nativePath() const;
    // The last path component, as shown.
    QString displayName() const;
    bool isDirectory() const { return isDirectory_; }
    // On the protected-path list.
    bool isSystemFile() const;
    FileNode* father() const { return isRoot_ ? nullptr : father_; }
    // The scanned folder a first-level node was found in: its path with
    // links resolved and what it was. Removals open it again and go
    // beneath it. Empty for nodes no scan made.
    const QByteArray& listedFolderPath() const;
    FileIdentity listedFolder() const;

    // What the scan found under this name, so a removal takes nothing
    // else. The device is the scanned folder's: scans never leave it.
    void setIdentity(const FileIdentity& identity);
    FileIdentity identity() const { return identityOn(listedFolder().device); }
    // The same, where the device is known already (finding it climbs the tree).
    FileIdentity identityOn(dev_t device) const;

    FileNodeList children;
    quint64 size = 0;

private:
    const FileNode* top() const;

    const char* name_;
    // A child's father, or a root's origin, which the root keeps.
    union {
        FileNode* father_;
        ScanOrigin* origin_;
    };
    // Where this node's children keep their names.
    NameStore* names_;
    quint64 inode_ = 0;
    quint64 born_ = 0;
    quint32 nameLength_;

public:
    // 0 not ticked, 1 ticked, 2 partly ticked.
    qint8 state = 1;
    // Expanded in the tree view.
    bool isExpand = false;
    // The last removal run could not trash or delete it.
    bool removeFailed = false;

private:
    bool isRoot_;
    bool isDirectory_;
    // The type bits of the mode, shifted into a byte.
    quint8 type_ = 0;
};

#pragma once

#include "fs/FolderHandle.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>

class FileNode;
using FileNodeList = QList<std::shared_ptr<FileNode>>;

// One entry of the cleanup tree. Names are kept as the file system's own
// bytes, so a name that is not valid UTF-8 can still be trashed or deleted.
// A tree holds hundreds of thousands of nodes, so a node is kept small: only
// root nodes store their path, the others compose it from the father chain,
// and the names of a whole tree sit in one store owned by its root. A node
// therefore lives no longer than its root, as its path already needs.
// Lists and fields are touched on the main thread only; the scanner hands
// its changes over (EumeRoot).
class FileNode {
public:
    FileNode(const QByteArray& path, QByteArrayView name, bool isDirectory, FileNode* father);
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
    FileNode* father() const { return father_; }
    // The scanned folder a first-level node was found in: its path with
    // links resolved and what it was. Removals open it again and go
    // beneath it. Empty for nodes no scan made.
    void setListedFolder(const QByteArray& realPath, const FileIdentity& identity);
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
    struct Root;
    const FileNode* top() const;

    const char* name_;
    FileNode* father_;
    quint64 inode_ = 0;
    quint64 born_ = 0;
    // Only root nodes have one.
    std::unique_ptr<Root> root_;
    quint32 nameLength_;

public:
    // 0 not ticked, 1 ticked, 2 partly ticked.
    qint8 state = 1;
    // Expanded in the tree view.
    bool isExpand = false;
    // The last removal run could not trash or delete it.
    bool removeFailed = false;

private:
    bool isDirectory_;
    // The type bits of the mode, shifted into a byte.
    quint8 type_ = 0;
};

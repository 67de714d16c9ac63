#pragma once

#include "cleanup/FileNodeList.h"
#include "fs/FolderHandle.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

class NodeStore;
struct ScanOrigin;

// One entry of the cleanup tree. Names are kept as the file system's own
// bytes, so a name that is not valid UTF-8 can still be trashed or deleted.
// A tree holds up to millions of nodes, so a node is kept small: a path is
// composed from the father chain up to the scan's origin, and nodes and
// names sit in stores that never move (the first-level ones in the store
// of the listing, those beneath them in the store of the thread that walks
// their first-level folder). Lists point at nodes; a node lives as long as its
// origin, which whoever shows or removes it holds (keeper()). Lists and
// fields are touched on the main thread only; the scanner hands its
// changes over (EumeRoot).
class FileNode {
public:
    FileNode(const FileNode&) = delete;
    FileNode& operator=(const FileNode&) = delete;

    QString name() const;
    // The bytes of the name, without a copy: valid while the node lives.
    QByteArray nativeName() const { return QByteArray::fromRawData(name_, nameLength_); }
    // The same bytes, ended by a NUL, for a system call.
    const char* terminatedName() const { return name_; }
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
    // Holding it keeps this node, those above it and all their names.
    std::shared_ptr<ScanOrigin> keeper() const;

    // What the scan found under this name, so a removal takes nothing
    // else. The device is the scanned folder's: scans never leave it.
    void setIdentity(const FileIdentity& identity);
    FileIdentity identity() const { return identityOn(listedFolder().device); }
    // The same, where the device is known already (finding it climbs the tree).
    FileIdentity identityOn(dev_t device) const;

    FileNodeList children;
    quint64 size = 0;

private:
    friend class NodeStore;
    // A child of father, or a root of origin.
    FileNode(const char* name, quint16 nameLength, bool isDirectory, FileNode* father);
    FileNode(const char* name, quint16 nameLength, bool isDirectory, ScanOrigin* origin);
    ~FileNode() = default;
    const FileNode* top() const;

    const char* name_;
    union {
        FileNode* father_;
        ScanOrigin* origin_;
    };
    quint64 inode_ = 0;
    quint64 born_ = 0;
    // A file system's names are at most a few hundred bytes.
    quint16 nameLength_;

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

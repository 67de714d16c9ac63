#pragma once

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

    FileNodeList children;
    quint64 size = 0;

private:
    struct Root;

    const char* name_;
    FileNode* father_;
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
};

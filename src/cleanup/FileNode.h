#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class FileNode;
using FileNodeList = QList<std::shared_ptr<FileNode>>;

// One entry of the cleanup tree. Names are kept as the file system's own
// bytes, so a name that is not valid UTF-8 can still be trashed or deleted;
// only root nodes store their path, the others compose it from the father
// chain (a stored path per node would double the tree's memory).
// Lists and fields are touched on the main thread only; the scanner hands
// its changes over (EumeRoot).
class FileNode {
public:
    FileNode(const QByteArray& path, const QByteArray& name, bool isDirectory, FileNode* father);

    QString name() const;
    const QByteArray& nativeName() const { return name_; }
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
    QByteArray name_;
    FileNode* father_;
    // Only root nodes have one; a pointer keeps the others small.
    std::unique_ptr<const QByteArray> rootPath_;

public:
    // 0 not ticked, 1 ticked, 2 partly ticked (kept small: a tree holds
    // hundreds of thousands of nodes).
    qint8 state = 1;
    // Expanded in the tree view.
    bool isExpand = false;
    // The last removal run could not trash or delete it.
    bool removeFailed = false;

private:
    bool isDirectory_;
};

#include "cleanup/FileNode.h"

#include "cleanup/FileTree.h"
#include "cleanup/SystemFolder.h"

#include <QFile>

#include <vector>

// Millions of them: every byte here is a megabyte of a big scan.
static_assert(sizeof(FileNode) <= 56);

FileNode::FileNode(const char* name, quint16 nameLength, bool isDirectory, FileNode* father)
    : name_(name), father_(father), nameLength_(nameLength), isRoot_(false), isDirectory_(isDirectory)
{
}

FileNode::FileNode(const char* name, quint16 nameLength, bool isDirectory, ScanOrigin* origin)
    : name_(name), origin_(origin), nameLength_(nameLength), isRoot_(true), isDirectory_(isDirectory)
{
}

const FileNode* FileNode::top() const
{
    const FileNode* node = this;
    while (!node->isRoot_)
        node = node->father_;
    return node;
}

const QByteArray& FileNode::listedFolderPath() const
{
    return top()->origin_->listedPath;
}

FileIdentity FileNode::listedFolder() const
{
    return top()->origin_->listed;
}

std::shared_ptr<ScanOrigin> FileNode::keeper() const
{
    return top()->origin_->shared_from_this();
}

void FileNode::setIdentity(const FileIdentity& identity)
{
    inode_ = quint64(identity.inode);
    born_ = identity.born;
    type_ = quint8(identity.type >> 12);
}

FileIdentity FileNode::identityOn(dev_t device) const
{
    FileIdentity identity;
    identity.device = device;
    identity.inode = ino_t(inode_);
    identity.born = born_;
    identity.type = mode_t(type_) << 12;
    return identity;
}

QString FileNode::name() const
{
    return QFile::decodeName(nativeName());
}

QByteArray FileNode::nativePath() const
{
    std::vector<const FileNode*> chain;
    for (const FileNode* node = this; !node->isRoot_; node = node->father_)
        chain.push_back(node);
    const FileNode* top = chain.empty() ? this : chain.back()->father_;
    const ScanOrigin& origin = *top->origin_;
    QByteArray path = origin.wholePath;
    if (path.isEmpty()) {
        path = origin.folder;
        chain.push_back(top);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.endsWith('/'))
            path += '/';
        path.append((*it)->name_, (*it)->nameLength_);
    }
    return path;
}

QString FileNode::path() const
{
    return QFile::decodeName(nativePath());
}

QString FileNode::displayName() const
{
    const QByteArray path = nativePath();
    const qsizetype slash = path.lastIndexOf('/', path.size() > 1 && path.endsWith('/') ? path.size() - 2 : -1);
    QByteArray last = path.mid(slash + 1);
    if (last.size() > 1 && last.endsWith('/'))
        last.chop(1);
    return QFile::decodeName(last.isEmpty() ? path : last);
}

bool FileNode::isSystemFile() const
{
    return SystemFolder::isSystemFileWithFilePath(path());
}

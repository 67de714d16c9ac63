/*
 * Gives a scanned node its path, identity and children while storing little in the node itself.
 * Paths are rebuilt on each call by climbing the fathers to the top node and starting from what
 * the ScanOrigin holds. That origin is found through the memory chunk the node lies in.
 */
#include "cleanup/FileNode.h"

#include "cleanup/FileTree.h"
#include "cleanup/SystemFolder.h"

#include <QFile>

#include <vector>

// Millions of them: every byte here is a megabyte of a big scan.
static_assert(sizeof(FileNode) == 32 && alignof(FileNode) == 4);
static_assert(sizeof(FileNode) % alignof(FileNodeList) == 0 && sizeof(FileNodeList) % alignof(FileNode) == 0);

// The length shares its 16 bits with kDirectoryBit, so a length that reached that bit would turn a
// file into a folder.
FileNode::FileNode(quint16 nameLength, bool isDirectory, FileNode* father)
    : father_(father), nameAndKind_(quint16(nameLength | (isDirectory ? kDirectoryBit : 0)))
{
}

const FileNodeList& FileNode::noChildren()
{
    static const FileNodeList none;
    return none;
}

FileNodeList& FileNode::mutableChildren()
{
    // Only a folder has room for a list: what would hold a file's?
    if (!isDirectory())
        qFatal("a file was given children: %s", nativePath().constData());
    return *const_cast<FileNodeList*>(listOfFolder());
}

const ScanOrigin& FileNode::origin() const
{
    return *NodeSpace::chunkOf(this)->owner;
}

const QByteArray& FileNode::listedFolderPath() const
{
    return origin().listedPath;
}

FileIdentity FileNode::listedFolder() const
{
    return origin().listed;
}

std::shared_ptr<ScanOrigin> FileNode::keeper() const
{
    return const_cast<ScanOrigin&>(origin()).shared_from_this();
}

void FileNode::setIdentity(const FileIdentity& identity)
{
    inode_ = quint64(identity.inode);
    born_ = identity.born;
    // Keeps the file type without the permission bits: a folder's 0040755 becomes 4, which
    // identityOn shifts back to 0040000.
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
    const FileNode* top = this;
    for (; top->father(); top = top->father())
        chain.push_back(top);
    const ScanOrigin& origin = this->origin();
    // A wholePath already stands for the top node; otherwise the top's name is added too, so
    // folder "/a", top "b" and child "c" give "/a/b/c".
    QByteArray path = origin.wholePath;
    if (path.isEmpty()) {
        path = origin.folder;
        chain.push_back(top);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.endsWith('/'))
            path += '/';
        path.append((*it)->terminatedName(), (*it)->nameLength());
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
    // The search skips a trailing slash: "/a/b/" yields "b/", then "b". For "/" nothing is left,
    // so the whole path is shown.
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

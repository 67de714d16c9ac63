#include "cleanup/FileNode.h"

#include "cleanup/SystemFolder.h"

#include <QFile>

FileNode::FileNode(const QByteArray& path, const QByteArray& name, bool isDirectory, FileNode* father)
    : name_(name), father_(father), rootPath_(father ? nullptr : std::make_unique<const QByteArray>(path)), isDirectory_(isDirectory)
{
}

QString FileNode::name() const
{
    return QFile::decodeName(name_);
}

QByteArray FileNode::nativePath() const
{
    if (!father_)
        return *rootPath_;
    QByteArray path = father_->nativePath();
    if (!path.endsWith('/'))
        path += '/';
    return path + name_;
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

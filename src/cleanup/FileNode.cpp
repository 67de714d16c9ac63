#include "cleanup/FileNode.h"

#include "cleanup/SystemFolder.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The names of one tree, packed into blocks that never move, so the
// scanning thread can add names while the window reads earlier ones.
class NameStore {
public:
    const char* add(QByteArrayView name)
    {
        const size_t needed = size_t(name.size()) + 1;
        if (needed > free_) {
            // Doubling: a lone file's store holds just its name, a big
            // folder's grows to large blocks.
            const size_t block = std::max(needed, std::min(kLargestBlock, reserved_ * 2));
            reserved_ += block;
            // Not value-initialised: only what is written is touched.
            blocks_.emplace_back(new char[block]);
            next_ = blocks_.back().get();
            free_ = block;
        }
        char* at = next_;
        if (!name.isEmpty())
            std::memcpy(at, name.data(), size_t(name.size()));
        at[name.size()] = '\0';
        next_ += needed;
        free_ -= needed;
        return at;
    }

private:
    static constexpr size_t kLargestBlock = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t reserved_ = 0;
    char* next_ = nullptr;
    size_t free_ = 0;
};

} // namespace

struct FileNode::Root {
    QByteArray path;
    NameStore names;
};

FileNode::FileNode(const QByteArray& path, QByteArrayView name, bool isDirectory, FileNode* father)
    : father_(father), nameLength_(quint32(name.size())), isDirectory_(isDirectory)
{
    FileNode* top = this;
    while (top->father_)
        top = top->father_;
    if (top == this) {
        root_ = std::make_unique<Root>();
        root_->path = path;
    }
    name_ = top->root_->names.add(name);
}

FileNode::~FileNode() = default;

QString FileNode::name() const
{
    return QFile::decodeName(nativeName());
}

QByteArray FileNode::nativePath() const
{
    if (!father_)
        return root_->path;
    QByteArray path = father_->nativePath();
    if (!path.endsWith('/'))
        path += '/';
    return path.append(name_, nameLength_);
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

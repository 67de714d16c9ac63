#include "cleanup/FileNode.h"

#include "cleanup/SystemFolder.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <list>
#include <mutex>
#include <cstring>
#include <vector>

// Names packed into blocks that never move, so a scanning thread can add
// names while the window reads earlier ones. One thread writes a store.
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

struct ScanOrigin {
    // The root nodes that keep it, and the scan's own hold while it runs.
    std::atomic<qint64> holders{0};
    // Root paths are this folder and their name; or, for a node of its own,
    // wholePath.
    QByteArray folder;
    QByteArray wholePath;
    QByteArray listedPath;
    FileIdentity listed;
    NameStore fileNames;
    // One per first-level folder, made by the thread that walks it, and
    // one per share of first-level files that a thread takes.
    std::mutex storesMutex;
    std::list<NameStore> moreNames;

    NameStore& newStore()
    {
        std::lock_guard lock(storesMutex);
        return moreNames.emplace_back();
    }
    NameStore& storeFor(bool folder) { return folder ? newStore() : fileNames; }
};

namespace {

ScanOrigin* hold(ScanOrigin* origin)
{
    origin->holders.fetch_add(1, std::memory_order_relaxed);
    return origin;
}

void letGo(ScanOrigin* origin)
{
    if (origin->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete origin;
}

} // namespace

std::shared_ptr<ScanOrigin> FileNode::makeOrigin(const QByteArray& folder, const QByteArray& listedPath, const FileIdentity& listed)
{
    // Its root nodes hold it by a count of its own (a node keeps one
    // pointer, not a shared_ptr's two); the caller's hold is one of them.
    auto* origin = hold(new ScanOrigin);
    origin->folder = folder;
    origin->listedPath = listedPath;
    origin->listed = listed;
    return std::shared_ptr<ScanOrigin>(origin, letGo);
}

FileNode::FileNode(const QByteArray& path, QByteArrayView name, bool isDirectory, FileNode* father)
    : father_(father), nameLength_(quint32(name.size())), isRoot_(!father), isDirectory_(isDirectory)
{
    if (!father) {
        origin_ = hold(new ScanOrigin);
        origin_->wholePath = path;
        names_ = &origin_->storeFor(isDirectory);
    } else {
        names_ = father->names_;
    }
    name_ = names_->add(name);
}

FileNode::FileNode(const std::shared_ptr<ScanOrigin>& origin, QByteArrayView name, bool isDirectory)
    : origin_(hold(origin.get())), names_(&origin->storeFor(isDirectory)), nameLength_(quint32(name.size())), isRoot_(true),
      isDirectory_(isDirectory)
{
    name_ = names_->add(name);
}

FileNode::FileNode(const std::shared_ptr<ScanOrigin>& origin, NameStore& names, QByteArrayView name)
    : origin_(hold(origin.get())), names_(&names), nameLength_(quint32(name.size())), isRoot_(true), isDirectory_(false)
{
    name_ = names_->add(name);
}

NameStore& FileNode::fileStore(ScanOrigin& origin)
{
    return origin.newStore();
}

FileNode::~FileNode()
{
    // Freed level by level, a tree thousands of folders deep would take a
    // call per level and overflow the stack; this takes them one at a time.
    std::vector<std::shared_ptr<FileNode>> pending;
    auto takeChildren = [&pending](FileNodeList& list) {
        for (std::shared_ptr<FileNode>& child : list) {
            if (child.use_count() == 1)
                pending.push_back(std::move(child));
        }
        list.clear();
    };
    takeChildren(children);
    while (!pending.empty()) {
        std::shared_ptr<FileNode> node = std::move(pending.back());
        pending.pop_back();
        takeChildren(node->children);
    }
    // Last: the names of this node and of those above sit in its stores.
    if (isRoot_)
        letGo(origin_);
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

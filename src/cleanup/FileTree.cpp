#include "cleanup/FileTree.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Both kinds of block double from small, so a lone file's store holds
// little and a big folder's grows to large blocks.
constexpr size_t kLargestNameBlock = 64 * 1024;
constexpr size_t kFirstNodeBlock = 16;
constexpr size_t kLargestNodeBlock = 4096;

} // namespace

NodeStore::~NodeStore()
{
    for (const NodeBlock& block : nodeBlocks_) {
        for (size_t i = 0; i < block.used; ++i)
            block.nodes[i].~FileNode();
        ::operator delete(block.nodes);
    }
}

const char* NodeStore::addName(QByteArrayView name)
{
    const size_t needed = size_t(name.size()) + 1;
    if (needed > nameSpace_) {
        const size_t block = std::max(needed, std::min(kLargestNameBlock, namesReserved_ * 2));
        namesReserved_ += block;
        // Not value-initialised: only what is written is touched.
        nameBlocks_.emplace_back(new char[block]);
        nextName_ = nameBlocks_.back().get();
        nameSpace_ = block;
    }
    char* at = nextName_;
    if (!name.isEmpty())
        std::memcpy(at, name.data(), size_t(name.size()));
    at[name.size()] = '\0';
    nextName_ += needed;
    nameSpace_ -= needed;
    return at;
}

void* NodeStore::nodeSpace()
{
    if (nodeBlocks_.empty() || nodeBlocks_.back().used == nodeBlocks_.back().size) {
        const size_t size = nodeBlocks_.empty() ? kFirstNodeBlock : std::min(kLargestNodeBlock, nodeBlocks_.back().size * 2);
        nodeBlocks_.push_back({static_cast<FileNode*>(::operator new(size * sizeof(FileNode))), size, 0});
    }
    NodeBlock& block = nodeBlocks_.back();
    // Counted before the node is made in it, so the destructor always
    // finds a made node: nothing below throws once the space is had.
    return block.nodes + block.used++;
}

namespace {

quint16 lengthOf(QByteArrayView name)
{
    return quint16(std::min<qsizetype>(name.size(), 0xffff));
}

} // namespace

FileNode* NodeStore::top(QByteArrayView name, bool isDirectory)
{
    const char* stored = addName(name);
    return new (nodeSpace()) FileNode(stored, lengthOf(name), isDirectory, &origin_);
}

FileNode* NodeStore::child(FileNode& father, QByteArrayView name, bool isDirectory)
{
    const char* stored = addName(name);
    return new (nodeSpace()) FileNode(stored, lengthOf(name), isDirectory, &father);
}

NodeStore& ScanOrigin::newStore()
{
    std::lock_guard lock(storesMutex_);
    return stores_.emplace_back(*this);
}

NodeStore& ScanOrigin::handStore()
{
    if (!handStore_)
        handStore_ = &newStore();
    return *handStore_;
}

std::shared_ptr<ScanOrigin> FileTree::newScan()
{
    return scans_.emplace_back(std::make_shared<ScanOrigin>());
}

FileNode* FileTree::makeNode(const QByteArray& path, QByteArrayView name, bool isDirectory, FileNode* father)
{
    if (father) {
        return father->keeper()->handStore().child(*father, name, isDirectory);
    }
    const std::shared_ptr<ScanOrigin> origin = newScan();
    origin->wholePath = path;
    return origin->newStore().top(name, isDirectory);
}

void FileTree::clear()
{
    roots_.clear();
    scans_.clear();
}

void FileTree::swap(FileTree& other) noexcept
{
    roots_.swap(other.roots_);
    scans_.swap(other.scans_);
}

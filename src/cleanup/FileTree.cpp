#include "cleanup/FileTree.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// No file system's names come near this; a longer one given by hand is cut.
constexpr size_t kLongestName = 4095;
static_assert(sizeof(NodeSpace::Chunk) + sizeof(FileNode) + sizeof(FileNodeList) + kLongestName + 1 <= NodeSpace::kChunkBytes);

constexpr size_t roundedUp(size_t bytes, size_t alignment)
{
    return (bytes + alignment - 1) & ~(alignment - 1);
}

// Room for one more, had before what would go in it is made.
template <class T>
void roomForOne(std::vector<T>& list)
{
    if (list.size() == list.capacity())
        list.reserve(std::max<size_t>(16, list.capacity() * 2));
}

} // namespace

NodeStore::~NodeStore()
{
    for (FileNode* folder : folders_)
        folder->mutableChildren().~FileNodeList();
    for (NodeSpace::Chunk* chunk : chunks_)
        NodeSpace::giveBack(chunk);
}

char* NodeStore::space(size_t bytes, size_t alignment)
{
    next_ = reinterpret_cast<char*>(roundedUp(reinterpret_cast<uintptr_t>(next_), alignment));
    if (next_ > end_ || size_t(end_ - next_) < bytes) {
        roomForOne(chunks_);
        NodeSpace::Chunk* chunk = NodeSpace::take(origin_);
        chunks_.push_back(chunk);
        next_ = chunk->begin();
        end_ = chunk->end();
    }
    char* at = next_;
    next_ += bytes;
    return at;
}

FileNode* NodeStore::make(QByteArrayView name, bool isDirectory, FileNode* father)
{
    const size_t length = std::min(size_t(name.size()), kLongestName);
    const size_t list = isDirectory ? sizeof(FileNodeList) : 0;
    if (isDirectory)
        roomForOne(folders_);
    // Nothing below throws once the space is had, so every folder listed
    // has its list made.
    // A file's node and name pack on 4 bytes; a folder's list holds a pointer.
    const size_t alignment = isDirectory ? alignof(FileNodeList) : alignof(FileNode);
    char* at = space(roundedUp(sizeof(FileNode) + list + length + 1, alignof(FileNode)), alignment);
    auto* node = new (at) FileNode(quint16(length), isDirectory, father);
    if (isDirectory) {
        new (at + sizeof(FileNode)) FileNodeList;
        folders_.push_back(node);
    }
    char* stored = at + sizeof(FileNode) + list;
    if (length > 0)
        std::memcpy(stored, name.data(), length);
    stored[length] = '\0';
    return node;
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

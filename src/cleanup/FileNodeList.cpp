/*
 * Keeps an array of 4-byte node references in one malloc block, headed by its count and room; a
 * null d_ stands for a list with neither. Additions call makeRoom first, then write the references
 * and raise the count themselves. Growing or squeezing may move the block, so iterators taken
 * before must not be used after.
 */
#include "cleanup/FileNodeList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

FileNodeList::FileNodeList(std::initializer_list<FileNode*> nodes)
{
    reserve(qsizetype(nodes.size()));
    for (FileNode* node : nodes)
        append(NodeRef(node));
}

FileNodeList::FileNodeList(const FileNodeList& other)
{
    reserve(other.size());
    if (!other.isEmpty()) {
        std::memcpy(d_->nodes(), other.begin(), size_t(other.size()) * sizeof(NodeRef));
        d_->size = quint32(other.size());
    }
}

FileNodeList::~FileNodeList()
{
    std::free(d_);
}

namespace {

// One look-up of the node's reference, then plain comparisons.
template <class Ref>
Ref* find(Ref* begin, Ref* end, const FileNode* node)
{
    const NodeRef wanted(node);
    return std::find_if(begin, end, [wanted](NodeRef at) { return at.sameAs(wanted); });
}

} // namespace

bool FileNodeList::contains(const FileNode* node) const
{
    return find(begin(), end(), node) != end();
}

// Changes the room, not the count. Room 0 and count 1 give 4, room 4 and count 5 give 8, room 8
// and count 20 give 20.
void FileNodeList::makeRoom(qsizetype count)
{
    const qsizetype room = d_ ? qsizetype(d_->room) : 0;
    if (count <= room)
        return;
    // Doubling, so appending one at a time costs a copy per node at most.
    const qsizetype wanted = std::max(count, std::max<qsizetype>(4, room * 2));
    // Read before the realloc: where d_ is null, the new block's header is raw memory and needs
    // this 0 written into it.
    const qsizetype size = this->size();
    // References move with their bytes.
    void* grown = std::realloc(d_, sizeof(Block) + size_t(wanted) * sizeof(NodeRef));
    // A failed realloc leaves the old block as it was, so the list is unchanged when this throws.
    if (!grown)
        throw std::bad_alloc();
    d_ = static_cast<Block*>(grown);
    d_->size = quint32(size);
    d_->room = quint32(wanted);
}

void FileNodeList::reserve(qsizetype count)
{
    if (count > 0)
        makeRoom(count);
}

// The reference comes by value, so appending an element of this same list still works when
// makeRoom moves the block.
void FileNodeList::append(NodeRef node)
{
    makeRoom(size() + 1);
    d_->nodes()[d_->size++] = node;
}

void FileNodeList::append(const FileNodeList& nodes)
{
    if (nodes.isEmpty())
        return;
    if (&nodes == this) {
        const FileNodeList copy(nodes);
        append(copy);
        return;
    }
    makeRoom(size() + nodes.size());
    std::memcpy(end(), nodes.begin(), size_t(nodes.size()) * sizeof(NodeRef));
    d_->size += quint32(nodes.size());
}

void FileNodeList::append(FileNodeList&& nodes)
{
    // The swap hands this list's old block, if it had one, to nodes. Otherwise the references are
    // copied and nodes keeps its own.
    if (isEmpty())
        swap(nodes);
    else
        append(static_cast<const FileNodeList&>(nodes));
}

// Needs at between 0 and size(), which is not checked; size() itself appends.
void FileNodeList::insert(qsizetype at, NodeRef node)
{
    makeRoom(size() + 1);
    NodeRef* nodes = d_->nodes();
    std::memmove(nodes + at + 1, nodes + at, size_t(size() - at) * sizeof(NodeRef));
    nodes[at] = node;
    ++d_->size;
}

bool FileNodeList::removeOne(const FileNode* node)
{
    NodeRef* found = find(begin(), end(), node);
    if (found == end())
        return false;
    // Closes the gap and keeps the order: taking b from [a, b, c, d] moves 2 references. The room
    // stays.
    std::memmove(found, found + 1, size_t(end() - found - 1) * sizeof(NodeRef));
    --d_->size;
    return true;
}

void FileNodeList::squeeze()
{
    if (isEmpty()) {
        clear();
        return;
    }
    if (d_->room == d_->size)
        return;
    // If shrinking fails, the larger block stays in use with its room still right.
    if (void* smaller = std::realloc(d_, sizeof(Block) + size_t(d_->size) * sizeof(NodeRef))) {
        d_ = static_cast<Block*>(smaller);
        d_->room = d_->size;
    }
}

void FileNodeList::clear()
{
    std::free(d_);
    d_ = nullptr;
}

bool FileNodeList::operator==(const FileNodeList& other) const
{
    return std::equal(begin(), end(), other.begin(), other.end(), [](NodeRef a, NodeRef b) { return a.sameAs(b); });
}

#include "cleanup/FileNodeOrder.h"

#include <algorithm>
#include <iterator>

namespace FileNodeOrder {
namespace {

// The first position whose node is not larger than size.
qsizetype placeFor(const FileNodeList& list, quint64 size)
{
    const auto it = std::partition_point(list.begin(), list.end(), [size](const FileNode* n) { return n->size > size; });
    return it - list.begin();
}

} // namespace

void insert(FileNodeList& list, FileNode* node)
{
    list.insert(placeFor(list, node->size), node);
}

void insertAll(FileNodeList& list, FileNodeList nodes)
{
    if (nodes.size() < 8) {
        for (FileNode* node : std::as_const(nodes))
            insert(list, node);
        return;
    }
    nodes = sortedForInsertion(std::move(nodes));
    if (list.isEmpty()) {
        // The scan's first batch, or a whole folder held to the end: most
        // folders arrive whole, and keep no room they will not use.
        nodes.squeeze();
        list.swap(nodes);
        return;
    }
    const auto larger = [](const auto& a, const auto& b) { return a->size > b->size; };
    // A long list costs one pass.
    FileNodeList merged;
    merged.reserve(list.size() + nodes.size());
    std::merge(nodes.cbegin(), nodes.cend(), list.cbegin(), list.cend(), std::back_inserter(merged), larger);
    list.swap(merged);
}

FileNodeList sortedForInsertion(FileNodeList nodes)
{
    // Inserting one by one puts a later node before an earlier one of equal
    // size, and every new node before old ones of equal size.
    std::reverse(nodes.begin(), nodes.end());
    std::stable_sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return a->size > b->size; });
    return nodes;
}

void resize(FileNodeList& list, FileNode* node, quint64 size)
{
    const quint64 old = node->size;
    // Where the node stands now: among the nodes of its old size.
    qsizetype from = placeFor(list, old);
    while (from < list.size() && list.at(from) != node && list.at(from)->size == old)
        ++from;
    node->size = size;
    if (from >= list.size() || list.at(from) != node)
        return;
    auto begin = list.begin();
    if (size > old) {
        // Moves up to before the first node that is not larger.
        const auto to = std::partition_point(begin, begin + from, [size](const auto& n) { return n->size > size; });
        std::rotate(to, begin + from, begin + from + 1);
    } else if (size < old) {
        // Moves down past every node that is still larger.
        const auto to = std::partition_point(begin + from + 1, list.end(), [size](const auto& n) { return n->size > size; });
        std::rotate(begin + from, begin + from + 1, to);
    }
}

} // namespace FileNodeOrder

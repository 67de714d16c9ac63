#pragma once

#include "cleanup/FileNode.h"

// Keeping one list of nodes largest first without sorting it again: a new
// node goes before the first node that is not larger (so before nodes of
// equal size), and a node whose size changed moves by binary search.
namespace FileNodeOrder {

// Sorted insertion of one node.
void insert(FileNodeList& list, FileNode* node);
// The same as inserting each of the nodes in turn, in one pass.
void insertAll(FileNodeList& list, FileNodeList nodes);
// Nodes in the order insertAll merges them in: largest first, a later one
// before an earlier one of equal size. Merging them into a list takes one
// of them before a node of the list of the same size.
FileNodeList sortedForInsertion(FileNodeList nodes);
// Sets the node's size and moves it to its place; a node that is not in the
// list only gets its size.
void resize(FileNodeList& list, FileNode* node, quint64 size);

} // namespace FileNodeOrder

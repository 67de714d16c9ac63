#pragma once

#include "cleanup/FileTree.h"

#include <QByteArray>
#include <QString>

#include <chrono>

// Runs a whole scan of path and returns its tree.
FileTree scanFolder(const QString& path, std::chrono::milliseconds handoverInterval = std::chrono::milliseconds(50));
// Writes a file of size bytes (creating folders); returns its path.
QString makeFile(const QString& path, qint64 size);
// The node of that name among the list, or null.
FileNode* child(const FileNodeList& list, const QByteArray& name);
// Every list of the tree is largest first.
bool ordered(const FileNodeList& list);

#pragma once

#include "cleanup/FileNode.h"

#include <cstdio>

// Writes a scanned tree as it goes, without building a document of it and
// without recursion: a tree may hold a million entries or be tens of
// thousands of levels deep. depth is how many levels below the roots show
// their children (-1: all).
namespace TreeOutput {

// A JSON array of root nodes {"name", "path", "isDirectory", "size",
// "children"}, on one line. A path that is not valid UTF-8 shows with
// replacement characters and comes again, exactly, as "pathBytes":
// percent-encoded bytes, as .trashinfo files keep them.
void writeJson(std::FILE* out, const FileNodeList& roots, int depth);
// One line per node: its size and name, indented by level (at most 64
// levels deep on screen; deeper lines name their level).
void writeText(std::FILE* out, const FileNodeList& roots, int depth);

} // namespace TreeOutput

/*
 * Writes a list of file nodes to a C stream as JSON or as indented text. One loop, walk, calls
 * back on entering a node and on leaving one whose children it showed, and each format supplies
 * those two callbacks. Their text goes through a Writer, which gathers it and passes it on in
 * large pieces, the last when it is destroyed. The node lists must stay unchanged meanwhile, since
 * the walk holds pointers into them.
 */
#include "cli/TreeOutput.h"

#include "base/format/Format.h"

#include <string>
#include <vector>

namespace {

// In bytes, 65536. It is a threshold and not a cap: the size is tested after an append, and some
// short appends skip the test.
constexpr size_t kFlushAt = 1 << 16;
constexpr int kDeepestIndent = 64;

class Writer {
public:
    explicit Writer(std::FILE* out) : out_(out) {}
    ~Writer() { flush(); }

    Writer& operator<<(const char* text)
    {
        buffer_ += text;
        return *this;
    }
    Writer& operator<<(const std::string& text)
    {
        buffer_ += text;
        return maybeFlush();
    }
    Writer& operator<<(QByteArrayView bytes)
    {
        buffer_.append(bytes.data(), size_t(bytes.size()));
        return maybeFlush();
    }
    Writer& operator<<(quint64 number)
    {
        buffer_ += std::to_string(number);
        return *this;
    }
    Writer& operator<<(char c)
    {
        buffer_ += c;
        return *this;
    }
    // A JSON string of text that may not be valid UTF-8: what is not
    // becomes U+FFFD, as QString would show it.
    void jsonString(QByteArrayView bytes)
    {
        buffer_ += '"';
        if (bytes.isValidUtf8())
            escape(bytes);
        else
            escape(QString::fromUtf8(bytes).toUtf8());
        buffer_ += '"';
        maybeFlush();
    }

private:
    // Works byte by byte: the bytes of a multi-byte UTF-8 character are all 0x80 or above, so none
    // can pass for a quote, a backslash or a control byte.
    void escape(QByteArrayView utf8)
    {
        for (const char c : utf8) {
            // char may be signed; without the cast 0xC3 would be negative and count as a control
            // byte.
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                buffer_ += '\\';
                buffer_ += c;
            } else if (byte < 0x20) {
                static const char hex[] = "0123456789abcdef";
                buffer_ += "\\u00";
                buffer_ += hex[byte >> 4];
                buffer_ += hex[byte & 15];
            } else {
                buffer_ += c;
            }
        }
    }
    Writer& maybeFlush()
    {
        if (buffer_.size() >= kFlushAt)
            flush();
        return *this;
    }
    void flush()
    {
        if (!buffer_.empty())
            std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
        buffer_.clear();
    }

    std::FILE* out_;
    std::string buffer_;
};

// Where the walk stands in one list: the list and the next node in it.
struct Level {
    const FileNodeList* list;
    qsizetype next;
};

// Visits every node shown, depth first, in list order: opened(node, level)
// before a node's children, closed(node) after them (only for nodes whose
// children show).
template <class Opened, class Closed>
void walk(const FileNodeList& roots, int depth, Opened opened, Closed closed)
{
    // While a list is being read, levels has one entry more than open, because the root list
    // belongs to no node. When the root list runs out, open is empty and nothing is closed.
    std::vector<Level> levels{{&roots, 0}};
    std::vector<const FileNode*> open;
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.list->size()) {
            levels.pop_back();
            if (!open.empty()) {
                closed(*open.back());
                open.pop_back();
            }
            continue;
        }
        // The position moves on before the push below, which may reallocate levels and leave the
        // level reference dangling.
        const FileNode& node = *level.list->at(level.next++);
        const int levelNumber = int(levels.size()) - 1;
        // With depth 0 only the roots show. With depth 1 the roots show their children (0 < 1),
        // but those do not show theirs (1 < 1 fails).
        const bool showsChildren = depth < 0 || levelNumber < depth;
        opened(node, levelNumber, showsChildren);
        if (showsChildren) {
            open.push_back(&node);
            levels.push_back({&node.children(), 0});
        }
    }
}

} // namespace

namespace TreeOutput {

void writeJson(std::FILE* out, const FileNodeList& roots, int depth)
{
    Writer writer(out);
    writer << '[';
    // Whether the list being written has had an element yet.
    std::vector<bool> started{false};
    walk(
        roots, depth,
        [&](const FileNode& node, int, bool showsChildren) {
            if (started.back())
                writer << ',';
            started.back() = true;
            const QByteArray path = node.nativePath();
            writer << "{\"name\":";
            writer.jsonString(node.nativeName());
            writer << ",\"path\":";
            writer.jsonString(path);
            // Slashes stay as they are, so /a/ followed by byte 0xFF becomes /a/%FF. The result is
            // ASCII without quotes or backslashes and needs no escaping.
            if (!path.isValidUtf8())
                writer << ",\"pathBytes\":\"" << QByteArrayView(path.toPercentEncoding("/")) << '"';
            writer << ",\"isDirectory\":" << (node.isDirectory() ? "true" : "false") << ",\"size\":" << quint64(node.size)
                   << ",\"children\":[";
            // The new list gets its own flag, which the closing callback pops so that the parent's
            // is on top again. A node whose children are not shown gets no closing callback and
            // must end its object here.
            if (showsChildren)
                started.push_back(false);
            else
                writer << "]}";
        },
        [&](const FileNode&) {
            started.pop_back();
            writer << "]}";
        });
    writer << "]\n";
}

void writeText(std::FILE* out, const FileNodeList& roots, int depth)
{
    Writer writer(out);
    walk(
        roots, depth,
        [&](const FileNode& node, int level, bool) {
            // Level 3 is indented by 6 spaces; level 70 stops at 128 and adds "(level 70) ".
            writer << std::string(size_t(std::min(level, kDeepestIndent)) * 2, ' ');
            if (level > kDeepestIndent)
                writer << "(level " << quint64(level) << ") ";
            writer << PublicUtilities::longlongDiskSize(qint64(node.size)).toStdString() << "  "
                   << QByteArrayView(node.nativeName()) << (node.isDirectory() ? "/\n" : "\n");
        },
        [](const FileNode&) {});
}

} // namespace TreeOutput

/*
 * Turns one open folder into a subtree of nodes and a stream of changes for the handover. The walk
 * calls back into a visitor, which keeps a stack of open folders, makes a node in the store for
 * each entry and reports insertions and sizes. A folder's bytes join its father's when it is left,
 * so the bottom of the stack ends up holding the sum that is returned.
 */
#include "cleanup/NodeTreeOperator.h"

#include "cleanup/FileTree.h"
#include "cleanup/Progress.h"
#include "cleanup/TreeHandover.h"
#include "fs/TreeWalk.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// Files count in their folder's size once per this many.
constexpr int kBatch = 64;

class ScanVisitor : public TreeVisitor {
public:
    ScanVisitor(TreeHandover& handover, NodeStore& store, const std::atomic<bool>& stop, Progress& pause, FileNode* top)
        : handover_(handover), store_(store), stop_(stop), pause_(pause)
    {
        // The stack's bottom entry is the walked folder itself; finish leaves it in place so that
        // total can still read it.
        open_.push_back({top, 0, 0});
    }

    quint64 total() const { return open_.front().total; }

    bool keepGoing() override
    {
        // The wait also ends on a stop, which the next line then reports to the walk.
        if (pause_.paused())
            pause_.waitWhilePaused(stop_);
        return !stop_.load(std::memory_order_relaxed);
    }
    bool enterFolder(const WalkEntry& entry) override
    {
        FileNode* child = store_.child(*open_.back().node, entry.name, true);
        child->setIdentity(entry.identity);
        handover_.insert(child);
        open_.push_back({child, 0, 0});
        return true;
    }
    void file(const WalkEntry& entry) override
    {
        Open& folder = open_.back();
        FileNode* child = store_.child(*folder.node, entry.name, false);
        // Set before insert, which copies the node's size into the change.
        child->size = entry.size;
        child->setIdentity(entry.identity);
        folder.total += entry.size;
        handover_.insert(child);
        // With 150 files, sizes go out after the 64th and the 128th; the last 22 are sent by
        // leaveFolder or finish.
        if (++folder.unsent >= kBatch) {
            handover_.resize(folder.node, folder.total);
            folder.unsent = 0;
        }
    }
    void leaveFolder(int, const char*, size_t) override
    {
        // A copy, because pop_back destroys the entry.
        const Open done = open_.back();
        open_.pop_back();
        handover_.resize(done.node, done.total);
        // A finished folder shows in its father's size at once.
        Open& father = open_.back();
        father.total += done.total;
        handover_.resize(father.node, father.total);
        father.unsent = 0;
    }
    void mountPoint(const WalkEntry& entry) override { emptyFolder(entry); }
    void unopened(const WalkEntry& entry, int) override
    {
        emptyFolder(entry);
        handover_.unreadable();
    }
    void unreadable(int, const char*, size_t, int) override { handover_.unreadable(); }

    void finish()
    {
        // A stopped walk may leave folders open; what they found still counts.
        while (open_.size() > 1)
            leaveFolder(-1, nullptr, 0);
        // Sends what the top folder gained since its last full batch.
        handover_.resize(open_.back().node, open_.back().total);
    }

private:
    struct Open {
        FileNode* node;
        quint64 total;
        int unsent;
    };

    // The folder is not pushed on the stack, so the entries after it still land in its father.
    void emptyFolder(const WalkEntry& entry)
    {
        FileNode* child = store_.child(*open_.back().node, entry.name, true);
        child->setIdentity(entry.identity);
        handover_.insert(child);
    }

    TreeHandover& handover_;
    NodeStore& store_;
    const std::atomic<bool>& stop_;
    Progress& pause_;
    std::vector<Open> open_;
};

} // namespace

NodeTreeOperator::NodeTreeOperator(TreeHandover& handover, const std::atomic<bool>& stop, Progress& pause)
    : handover_(handover), isStopScan_(stop), pause_(pause)
{
}

quint64 NodeTreeOperator::getOneFileSizeWithPath(const QByteArray& path)
{
    struct stat st {};
    if (lstat(path.constData(), &st) != 0)
        return 0;
    return quint64(st.st_size);
}

quint64 NodeTreeOperator::getFileSizeWithPat(int dirFd, NodeStore& store, FileNode* node, quint64 total)
{
    ScanVisitor visitor(handover_, store, isStopScan_, pause_, node);
    walkTree(dirFd, visitor);
    ::close(dirFd);
    visitor.finish();
    return total + visitor.total();
}

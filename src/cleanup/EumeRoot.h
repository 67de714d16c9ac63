#pragma once

#include "cleanup/FileNode.h"
#include "cleanup/FileTree.h"
#include "cleanup/Progress.h"
#include "cleanup/TreeHandover.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <deque>
#include <memory>
#include <thread>

// One scan of a folder into a root list that the window shows. The scan
// runs on a thread of its own, with helpers for first-level folders and
// shares of first-level files when there are cores to spare, and hands its
// changes over in ordered batches; they are applied here, on the main thread, where every list
// stays largest first. A stopped scan applies nothing more. Main thread.
class EumeRoot : public QObject {
    Q_OBJECT
public:
    // Changes reach the tree at most once per handoverInterval.
    explicit EumeRoot(std::chrono::milliseconds handoverInterval = std::chrono::milliseconds(50), QObject* parent = nullptr);
    // Stops the scan and waits for its thread, which never waits for us.
    ~EumeRoot() override;

    // Starts a scan of rootPath into tree's roots (kept, not copied; it
    // must outlive this scan) and returns at once.
    void eumeAllRootFileNodeWithRootArr(FileTree* tree, const QByteArray& rootPath);
    // For a scan no one looks at while it runs (the command line): every
    // list is sorted once at the end instead of kept in order throughout.
    void setOrderedOnlyAtEnd(bool atEnd) { orderedOnlyAtEnd_ = atEnd; }
    // Finished first-level entries in percent, or -1 before the entries are known.
    float getProgress() const;
    // Toggles the pause of this scan (and the process-wide pause flag).
    void pauseScan();
    void stopScan();

    bool isPauseScan() const { return isPauseScan_; }
    bool isStopScan() const { return isStopScan_; }
    qint32 allFileCount() const { return allFileCount_; }
    qint32 eumeFileCount() const { return eumeFileCount_; }
    // Folders (and entries) that could not be read, so their bytes are missing.
    qint64 unreadableFolderCount() const { return unreadableFolderCount_; }
    // Entries of the tree so far, at every level, and the bytes they hold.
    qint64 seenCount() const { return seenCount_; }
    quint64 seenBytes() const { return seenBytes_; }
    // A node and all below it left the tree (a removal took it): the
    // figures above count what is left.
    void forget(const FileNode& node);

signals:
    // A batch of changes was applied to the tree.
    void treeChanged();
    // Every first-level entry is finished and applied (not after a stop).
    void scanEnded();
    // The scan thread is done and all it found is applied, whether it ended
    // normally, early or by a stop.
    void finished();

private:
    // Read for every entry, like the pause flag: on a cache line of its own.
    struct alignas(64) Shared {
        std::atomic<bool> stop{false};
    };
    static void scan(QByteArray rootPath, ScanOrigin& origin, TreeHandover& handover, const std::atomic<bool>& stop, Progress& pause);
    // Queues a batch and applies what fits in one turn of the event loop.
    void apply(std::vector<TreeChange> batch, bool last);
    // Applies queued changes for a few milliseconds, then leaves the rest
    // to the next turn, so the window answers whatever the batch holds.
    void drain();
    // Starts a merge done a slice per turn; false when the list is short
    // enough to merge at once.
    bool startSlicedMerge(FileNodeList& list, FileNodeList& nodes);
    // Puts nodes into their list: at once, a slice per turn (false: a
    // merge was started), or held back while the list is long and what
    // is held is still small beside it.
    bool place(FileNodeList& list, FileNodeList nodes);
    // What was held back goes into the lists with the next settling.
    void releaseHeld(QHash<FileNodeList*, FileNodeList>& into);
    // One more node in the tree, and its bytes where it is a top one.
    void count(const FileNode& node);
    // The node of a scan of one file, found again beneath its folder.
    static FileNode* loneFile(ScanOrigin& origin, const QByteArray& path, const QByteArray& name, quint64 size);
    FileNodeList& listOf(const FileNode& node);

    std::chrono::milliseconds handoverInterval_;
    FileNodeList* rootNodeArr_ = nullptr;
    std::shared_ptr<Shared> shared_;
    // Outlives a scan, so a pause set before the start holds it; the scan
    // thread is joined before it goes.
    Progress pause_;
    std::thread thread_;
    qint32 allFileCount_ = 0;
    qint32 eumeFileCount_ = 0;
    qint64 unreadableFolderCount_ = 0;
    qint64 seenCount_ = 0;
    quint64 seenBytes_ = 0;
    bool isStopScan_ = false;
    bool isPauseScan_ = false;

    struct Merge;
    struct Held {
        FileNodeList nodes;
        QElapsedTimer since;
    };
    // The batches handed over and not yet applied, as they came: the
    // changes are not copied again.
    struct Batch {
        std::vector<TreeChange> changes;
        size_t next = 0;
    };
    std::deque<Batch> pending_;
    std::unique_ptr<Merge> merge_;
    // Every merge into a long list costs its whole length, so new nodes
    // for one wait until they are as many as it holds, or for a second;
    // the found count still shows them, and one that grows meanwhile only
    // gets its size.
    QHash<FileNodeList*, Held> held_;
    bool lastBatchIn_ = false;
    bool scanEnded_ = false;
    bool drainQueued_ = false;
    bool orderedOnlyAtEnd_ = false;
};

#include "cleanup/EumeRoot.h"

#include "cleanup/FileNodeOrder.h"
#include "cleanup/NodeTreeOperator.h"
#include "cleanup/Progress.h"
#include "fs/FolderHandle.h"
#include "fs/OwnedFd.h"
#include "fs/TreeWalk.h"
#include "base/Dispatch.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// First-level files a thread takes at a time.
constexpr size_t kFileShare = 4096;

// Helper threads beside the scan's own for this many pieces of work
// (first-level folders and shares of first-level files).
int helperCount(size_t pieces)
{
    // More would not walk faster, and the window, which applies every
    // change, would not keep up.
    const size_t threads = walkingThreads();
    return pieces < 2 ? 0 : int(std::min(threads - 1, pieces - 1));
}

} // namespace

EumeRoot::EumeRoot(std::chrono::milliseconds handoverInterval, QObject* parent)
    : QObject(parent), handoverInterval_(handoverInterval)
{
}

EumeRoot::~EumeRoot()
{
    if (shared_)
        shared_->stop = true;
    pause_.wakeAll();
    if (thread_.joinable())
        thread_.join();
}

void EumeRoot::eumeAllRootFileNodeWithRootArr(FileTree* tree, const QByteArray& rootPath)
{
    if (thread_.joinable()) {
        stopScan();
        thread_.join();
    }
    rootNodeArr_ = &tree->roots();
    isStopScan_ = false;
    allFileCount_ = 0;
    eumeFileCount_ = 0;
    unreadableFolderCount_ = 0;
    seenCount_ = 0;
    seenBytes_ = 0;
    pending_.clear();
    merge_.reset();
    held_.clear();
    lastBatchIn_ = false;
    scanEnded_ = false;
    shared_ = std::make_shared<Shared>();
    QPointer<EumeRoot> self(this);
    std::weak_ptr<Shared> scanOfBatch = shared_;
    auto send = [self, scanOfBatch](std::vector<TreeChange> batch, bool last) {
        Dispatch::main(
            [self, scanOfBatch, batch = std::move(batch), last] {
                // Nothing of a stopped or earlier scan reaches the tree.
                if (!self || self->isStopScan_ || self->shared_ != scanOfBatch.lock())
                    return;
                self->apply(std::move(batch), last);
            },
            self);
    };
    std::shared_ptr<Shared> shared = shared_;
    // Held by the thread too: the tree may let its nodes go while it walks.
    std::shared_ptr<ScanOrigin> origin = tree->newScan();
    thread_ = std::thread([rootPath, origin, shared, pause = &pause_, send, interval = handoverInterval_] {
        TreeHandover handover(send, interval);
        scan(rootPath, *origin, handover, shared->stop, *pause);
        handover.flush(true);
    });
}

void EumeRoot::scan(QByteArray rootPath, ScanOrigin& origin, TreeHandover& handover, const std::atomic<bool>& stop, Progress& pause)
{
    struct stat st {};
    if (stat(rootPath.constData(), &st) != 0)
        return;
    while (rootPath.size() > 1 && rootPath.endsWith('/'))
        rootPath.chop(1);
    const QByteArray name = rootPath.mid(rootPath.lastIndexOf('/') + 1);
    if (!S_ISDIR(st.st_mode)) {
        handover.insert(loneFile(origin, rootPath, name, quint64(st.st_size)));
        return;
    }
    const int rootFd = open(rootPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) {
        handover.unreadable();
        return;
    }
    // Links on the way to the scanned folder are followed this once;
    // removals later open the resolved path and check it is this folder.
    // The origin is written before any node is made, and read after the
    // nodes are handed over.
    origin.folder = rootPath;
    if (char* real = realpath(rootPath.constData(), nullptr)) {
        if (FolderHandle::identify(rootFd, origin.listed))
            origin.listedPath = real;
        free(real);
    }
    DIR* dir = fdopendir(rootFd);
    if (!dir) {
        close(rootFd);
        handover.unreadable();
        return;
    }
    // First-level entries are listed before any is walked, so that helpers
    // know which are folders; the listing says so for most. Their nodes are
    // made as they are listed, and hold the only copy of their names.
    NodeStore& listing = origin.newStore();
    std::vector<FileNode*> folders;
    std::vector<FileNode*> files;
    while (const dirent* entry = readdir(dir)) {
        const char* entryName = entry->d_name;
        if (entryName[0] == '.' && (entryName[1] == 0 || (entryName[1] == '.' && entryName[2] == 0)))
            continue;
        bool folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            folder = fstatat(rootFd, entryName, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        }
        (folder ? folders : files).push_back(listing.top(QByteArrayView(entryName), folder));
    }
    if (folders.empty() && files.empty()) {
        closedir(dir);
        return;
    }
    handover.total(qint32(folders.size() + files.size()));
    // A helper's counts never arrive before the total.
    handover.flush();

    // First-level folders are walked by this thread and its helpers, each
    // taking the next one nobody has taken; a folder's changes all go
    // through the hand-over of the thread that walks it, so they stay in
    // order. First-level files are looked at in shares taken the same way:
    // a folder of a million files is no longer one thread's work.
    std::atomic<size_t> nextFolder{0};
    std::atomic<size_t> nextShare{0};
    const size_t shares = (files.size() + kFileShare - 1) / kFileShare;
    auto addFiles = [&](TreeHandover& into, int folderFd, size_t share) {
        constexpr unsigned kWanted = STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_BTIME;
        const size_t end = std::min(files.size(), (share + 1) * kFileShare);
        for (size_t k = share * kFileShare; k < end; ++k) {
            if (pause.paused())
                pause.waitWhilePaused(stop);
            if (stop)
                return;
            FileNode* node = files[k];
            struct statx info; // filled whole by a look that succeeds
            if (statx(folderFd, node->terminatedName(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kWanted, &info) == 0) {
                node->size = info.stx_size;
                node->setIdentity(FolderHandle::identityOf(info));
            } else if (errno != ENOENT) {
                into.unreadable();
            }
            into.insert(node);
            into.count();
        }
    };
    auto walkFolder = [&](TreeHandover& into, NodeTreeOperator& walker, NodeStore& store, int rootFd, FileNode* node) {
        const char* folderName = node->terminatedName();
        into.append(node);
        // A mount point shows, empty; what is mounted there is not ours to
        // clean. Looked at before the open (which would set off an
        // automount) and after it (a mount may come in between).
        if (FolderHandle::isMountPoint(rootFd, folderName)) {
            FileIdentity seen;
            if (FolderHandle::identifyEntry(rootFd, folderName, seen))
                node->setIdentity(seen);
            into.count();
            return;
        }
        const int fd = FolderHandle::openEntry(rootFd, folderName);
        FileIdentity opened;
        if (fd < 0 || !FolderHandle::identify(fd, opened)) {
            if (fd >= 0)
                close(fd);
            into.unreadable();
        } else if (!FolderHandle::sameMount(rootFd, fd)) {
            node->setIdentity(opened);
            close(fd);
        } else {
            node->setIdentity(opened);
            walker.getFileSizeWithPat(fd, store, node, 0);
        }
        into.count();
    };
    // What each thread does, this one included: the next folder nobody
    // took, then the next share of files.
    auto takeWork = [&](TreeHandover& into) {
        // Every thread that runs this is the scan's own and ends with it.
        ownWorkingFolder();
        // A description of the folder of its own: every look beneath a
        // shared one takes a reference on it, which the threads' cores
        // would pass between them. Opened through ".", it is the same folder.
        OwnedFd own(openat(rootFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const int folderFd = own.fd() >= 0 ? own.fd() : rootFd;
        NodeTreeOperator walker(into, stop, pause);
        // What it finds beneath first-level folders, all of them in one
        // store: a store per folder would leave room unused in each.
        NodeStore& store = origin.newStore();
        for (size_t k = nextFolder++; k < folders.size(); k = nextFolder++) {
            if (pause.paused())
                pause.waitWhilePaused(stop);
            if (stop)
                break;
            walkFolder(into, walker, store, folderFd, folders[k]);
        }
        for (size_t share = nextShare++; share < shares && !stop; share = nextShare++)
            addFiles(into, folderFd, share);
    };
    std::vector<std::thread> helpers;
    for (int i = helperCount(folders.size() + shares); i > 0; --i) {
        try {
            helpers.emplace_back([&] {
                TreeHandover own = handover.sibling();
                takeWork(own);
                own.flush();
            });
        } catch (const std::system_error&) {
            break; // no thread to be had: this one walks the rest
        }
    }
    takeWork(handover);
    for (std::thread& helper : helpers)
        helper.join();
    closedir(dir);
    if (!stop)
        handover.end();
}

FileNode* EumeRoot::loneFile(ScanOrigin& origin, const QByteArray& path, const QByteArray& name, quint64 size)
{
    // Its folder is where a removal finds it again.
    const qsizetype slash = path.lastIndexOf('/');
    origin.folder = slash <= 0 ? QByteArray("/") : path.left(slash);
    FileIdentity self;
    if (char* real = realpath(origin.folder.constData(), nullptr)) {
        const int fd = FolderHandle::openNoLinks(real);
        if (fd >= 0 && FolderHandle::identify(fd, origin.listed) && FolderHandle::identifyEntry(fd, name.constData(), self))
            origin.listedPath = real;
        if (fd >= 0)
            close(fd);
        free(real);
    }
    FileNode* node = origin.newStore().top(name, false);
    node->size = size;
    node->setIdentity(self);
    return node;
}

FileNodeList& EumeRoot::listOf(const FileNode& node)
{
    return node.father() ? node.father()->mutableChildren() : *rootNodeArr_;
}

namespace {

// A turn of the event loop may spend this long on the tree.
constexpr qint64 kTurnBudgetMs = 8;
// A list this long is merged a slice per turn: comparing its nodes alone
// takes tens of milliseconds.
constexpr qsizetype kSlicedMergeFrom = 50'000;
constexpr qsizetype kMergeStep = 4096;
// New nodes for a long list are merged once they are as many as it holds,
// this many (sorting them is one turn's work), or after this long.
constexpr qsizetype kMostHeld = 65'536;
constexpr qint64 kHeldMs = 1000;

} // namespace

// A sorted insertion into a long list, a slice per turn: the list keeps
// what it showed until the merged one replaces it whole.
struct EumeRoot::Merge {
    FileNodeList* list;
    FileNodeList added;
    FileNodeList merged;
    qsizetype fromList = 0;
    qsizetype fromAdded = 0;

    // True when the merge is done and the list replaced.
    bool step(const QElapsedTimer& turn)
    {
        const FileNodeList& old = *list;
        while (turn.elapsed() < kTurnBudgetMs) {
            for (qsizetype n = 0; n < kMergeStep; ++n) {
                if (fromList == old.size() && fromAdded == added.size()) {
                    list->swap(merged);
                    return true;
                }
                // A new node goes before old ones of its size.
                const bool takeAdded = fromList == old.size()
                    || (fromAdded < added.size() && added.at(fromAdded)->size >= old.at(fromList)->size);
                // References as they are: no node is looked up to copy it.
                merged.append(takeAdded ? added.begin()[fromAdded++] : old.begin()[fromList++]);
            }
        }
        return false;
    }
};

void EumeRoot::count(const FileNode& node)
{
    ++seenCount_;
    if (!node.father())
        seenBytes_ += node.size;
}

void EumeRoot::forget(const FileNode& node)
{
    qint64 count = 0;
    std::vector<const FileNode*> pending{&node};
    while (!pending.empty()) {
        const FileNode* at = pending.back();
        pending.pop_back();
        ++count;
        for (const auto& child : at->children())
            pending.push_back(child);
    }
    seenCount_ = std::max<qint64>(0, seenCount_ - count);
    // The top node above it shrinks by its bytes.
    seenBytes_ -= std::min<quint64>(seenBytes_, node.size);
}

bool EumeRoot::startSlicedMerge(FileNodeList& list, FileNodeList& nodes)
{
    if (list.size() < kSlicedMergeFrom)
        return false;
    merge_ = std::make_unique<Merge>();
    merge_->list = &list;
    merge_->added = FileNodeOrder::sortedForInsertion(std::move(nodes));
    merge_->merged.reserve(list.size() + merge_->added.size());
    return true;
}

bool EumeRoot::place(FileNodeList& list, FileNodeList nodes)
{
    if ((list.size() >= kSlicedMergeFrom || orderedOnlyAtEnd_) && !scanEnded_) {
        const auto found = held_.find(&list);
        Held& held = found != held_.end() ? *found : *held_.insert(&list, Held{});
        if (!held.since.isValid())
            held.since.start();
        held.nodes.append(std::move(nodes));
        if (orderedOnlyAtEnd_ || (held.nodes.size() < std::min(list.size(), kMostHeld) && held.since.elapsed() < kHeldMs))
            return true;
        nodes = std::move(held.nodes);
        held_.remove(&list);
    }
    if (!merge_ && startSlicedMerge(list, nodes))
        return false;
    FileNodeOrder::insertAll(list, std::move(nodes));
    return true;
}

void EumeRoot::releaseHeld(QHash<FileNodeList*, FileNodeList>& into)
{
    for (auto it = held_.begin(); it != held_.end(); ++it)
        into[it.key()].append(std::move(it->nodes));
    held_.clear();
}

void EumeRoot::apply(std::vector<TreeChange> batch, bool last)
{
    pending_.push_back({std::move(batch)});
    lastBatchIn_ = lastBatchIn_ || last;
    // Batches that waited in the queue all arrive in one turn; the tree
    // takes its share of that turn once, in drain.
    if (!drainQueued_) {
        drainQueued_ = true;
        QTimer::singleShot(0, this, &EumeRoot::drain);
    }
}

void EumeRoot::drain()
{
    drainQueued_ = false;
    if (isStopScan_)
        return;
    QElapsedTimer turn;
    turn.start();
    if (merge_) {
        if (!merge_->step(turn)) {
            drainQueued_ = true;
            QTimer::singleShot(0, this, &EumeRoot::drain);
            return;
        }
        merge_.reset();
    }
    // Insertions into one list wait until that list is next looked at, so a
    // flat folder of many files is merged in once per batch.
    QHash<FileNodeList*, FileNodeList> inserts;
    // Insertions come in runs into one list: its entry is kept at hand
    // until the map changes otherwise.
    FileNodeList* runList = nullptr;
    FileNodeList* runInserts = nullptr;
    // What is left of them at the end of a batch or of the turn.
    auto settleAll = [&] {
        for (auto it = inserts.begin(); it != inserts.end(); ++it)
            place(*it.key(), std::move(it.value()));
        inserts.clear();
        runList = nullptr;
    };
    // False when a long merge was started: what follows waits for it.
    auto settle = [&](FileNodeList& list) {
        const auto found = inserts.find(&list);
        if (found == inserts.end())
            return true;
        FileNodeList nodes = std::move(*found);
        inserts.erase(found);
        runList = nullptr;
        return place(list, std::move(nodes));
    };
    // Insertions, most of the changes, cost less than reading the clock:
    // it is read after every other change and every few insertions.
    constexpr int kInsertsPerLook = 16;
    int insertsUnlooked = 0;
    while (!pending_.empty() && !merge_ && (insertsUnlooked % kInsertsPerLook != 0 || turn.elapsed() < kTurnBudgetMs)) {
        Batch& batch = pending_.front();
        if (batch.next == batch.changes.size()) {
            pending_.pop_front();
            insertsUnlooked = 0;
            // Each batch shows as it was handed over, as far as the turn goes.
            settleAll();
            emit treeChanged();
            continue;
        }
        const TreeChange& change = batch.changes[batch.next++];
        insertsUnlooked = change.kind == TreeChange::Insert ? insertsUnlooked + 1 : 0;
        switch (change.kind) {
        case TreeChange::Append:
            if (!settle(listOf(*change.node))) {
                --batch.next; // again once the merge is done
                break;
            }
            count(*change.node);
            listOf(*change.node).append(change.node);
            break;
        case TreeChange::Insert: {
            count(*change.node);
            FileNodeList& list = listOf(*change.node);
            if (&list != runList) {
                runInserts = &inserts[&list];
                runList = &list;
            }
            runInserts->append(change.node);
            break;
        }
        case TreeChange::Resize: {
            FileNodeList& list = listOf(*change.node);
            if (!settle(list)) {
                --batch.next;
                break;
            }
            if (!change.node->father())
                seenBytes_ += change.value - change.node->size;
            FileNodeOrder::resize(list, change.node, change.value);
            break;
        }
        case TreeChange::Total:
            allFileCount_ = qint32(change.value);
            break;
        case TreeChange::Count:
            ++eumeFileCount_;
            break;
        case TreeChange::Unreadable:
            unreadableFolderCount_ += qint64(change.value);
            break;
        case TreeChange::End:
            scanEnded_ = true;
            releaseHeld(inserts);
            runList = nullptr;
            break;
        }
    }
    settleAll();
    emit treeChanged();
    if (merge_ || !pending_.empty()) {
        if (!drainQueued_) {
            drainQueued_ = true;
            QTimer::singleShot(0, this, &EumeRoot::drain);
        }
        return;
    }
    if (scanEnded_) {
        scanEnded_ = false;
        emit scanEnded();
    }
    if (lastBatchIn_) {
        lastBatchIn_ = false;
        emit finished();
    }
}

float EumeRoot::getProgress() const
{
    if (allFileCount_ <= 0)
        return -1.0f;
    return float(eumeFileCount_) * 100.0f / float(allFileCount_);
}

void EumeRoot::pauseScan()
{
    isPauseScan_ = !isPauseScan_;
    pause_.isPause(isPauseScan_);
}

void EumeRoot::stopScan()
{
    isStopScan_ = true;
    pending_.clear();
    merge_.reset();
    held_.clear();
    if (shared_)
        shared_->stop = true;
    pause_.wakeAll();
}

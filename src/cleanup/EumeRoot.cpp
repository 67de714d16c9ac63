#include "cleanup/EumeRoot.h"

#include "cleanup/FileNodeOrder.h"
#include "cleanup/NodeTreeOperator.h"
#include "cleanup/Progress.h"
#include "shell/Dispatch.h"

#include <QHash>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

EumeRoot::EumeRoot(EumeRootDelegate* delegate, std::chrono::milliseconds handoverInterval, QObject* parent)
    : QObject(parent), eumeDelegate_(delegate), handoverInterval_(handoverInterval)
{
}

EumeRoot::~EumeRoot()
{
    if (shared_)
        shared_->stop = true;
    Progress::wakeAll();
    if (thread_.joinable())
        thread_.join();
}

void EumeRoot::eumeAllRootFileNodeWithRootArr(FileNodeList* rootArr, const QByteArray& rootPath)
{
    if (thread_.joinable()) {
        stopScan();
        thread_.join();
    }
    rootNodeArr_ = rootArr;
    isStopScan_ = false;
    isPauseScan_ = false;
    allFileCount_ = 0;
    eumeFileCount_ = 0;
    shared_ = std::make_shared<Shared>();
    QPointer<EumeRoot> self(this);
    std::weak_ptr<Shared> scanOfBatch = shared_;
    auto send = [self, scanOfBatch](std::vector<TreeChange> batch, bool last) {
        Dispatch::main(
            [self, scanOfBatch, batch = std::move(batch), last] {
                // Nothing of a stopped or earlier scan reaches the tree.
                if (!self || self->isStopScan_ || self->shared_ != scanOfBatch.lock())
                    return;
                self->apply(batch);
                if (last)
                    emit self->finished();
            },
            self);
    };
    std::shared_ptr<Shared> shared = shared_;
    thread_ = std::thread([rootPath, shared, send, interval = handoverInterval_] {
        TreeHandover handover(send, interval);
        scan(rootPath, handover, shared->stop);
        handover.flush(true);
    });
}

void EumeRoot::scan(QByteArray rootPath, TreeHandover& handover, const std::atomic<bool>& stop)
{
    struct stat st {};
    if (stat(rootPath.constData(), &st) != 0)
        return;
    while (rootPath.size() > 1 && rootPath.endsWith('/'))
        rootPath.chop(1);
    const QByteArray name = rootPath.mid(rootPath.lastIndexOf('/') + 1);
    if (!S_ISDIR(st.st_mode)) {
        auto node = std::make_shared<FileNode>(rootPath, name, false, nullptr);
        node->size = quint64(st.st_size);
        handover.insert(node);
        return;
    }
    const int rootFd = open(rootPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        return;
    DIR* dir = fdopendir(rootFd);
    if (!dir) {
        close(rootFd);
        return;
    }
    QList<QByteArray> names;
    while (const dirent* entry = readdir(dir)) {
        const char* entryName = entry->d_name;
        if (!(entryName[0] == '.' && (entryName[1] == 0 || (entryName[1] == '.' && entryName[2] == 0))))
            names << QByteArray(entryName);
    }
    if (names.isEmpty()) {
        closedir(dir);
        return;
    }
    handover.total(qint32(names.size()));
    const QByteArray prefix = rootPath.endsWith('/') ? rootPath : rootPath + '/';
    NodeTreeOperator treeOperator(handover, stop);
    bool counted = true;
    for (const QByteArray& entryName : std::as_const(names)) {
        if (Progress::paused())
            Progress::waitWhilePaused(stop);
        if (stop) {
            counted = false;
            break;
        }
        struct stat entry {};
        const bool known = fstatat(rootFd, entryName.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
        if (known && S_ISDIR(entry.st_mode)) {
            auto node = std::make_shared<FileNode>(prefix + entryName, entryName, true, nullptr);
            handover.append(node);
            const int fd = NodeTreeOperator::openFolder(rootFd, entryName.constData(), st.st_dev);
            if (fd >= 0)
                treeOperator.getFileSizeWithPat(fd, node, 0);
        } else {
            auto node = std::make_shared<FileNode>(prefix + entryName, entryName, false, nullptr);
            node->size = known ? quint64(entry.st_size) : 0;
            handover.insert(node);
        }
        handover.count();
    }
    closedir(dir);
    if (counted)
        handover.end();
}

FileNodeList& EumeRoot::listOf(const FileNode& node)
{
    return node.father() ? node.father()->children : *rootNodeArr_;
}

void EumeRoot::apply(const std::vector<TreeChange>& batch)
{
    // Insertions into one list wait until that list is next looked at, so a
    // flat folder of many files is merged in once per batch.
    QHash<FileNodeList*, FileNodeList> inserts;
    auto settle = [&inserts](FileNodeList& list) {
        const auto found = inserts.find(&list);
        if (found != inserts.end()) {
            FileNodeOrder::insertAll(list, std::move(*found));
            inserts.erase(found);
        }
    };
    bool ended = false;
    for (const TreeChange& change : batch) {
        switch (change.kind) {
        case TreeChange::Append:
            settle(listOf(*change.node));
            listOf(*change.node).append(change.node);
            break;
        case TreeChange::Insert:
            inserts[&listOf(*change.node)].append(change.node);
            break;
        case TreeChange::Resize: {
            FileNodeList& list = listOf(*change.node);
            settle(list);
            FileNodeOrder::resize(list, change.node.get(), change.value);
            break;
        }
        case TreeChange::Total:
            allFileCount_ = qint32(change.value);
            break;
        case TreeChange::Count:
            ++eumeFileCount_;
            break;
        case TreeChange::End:
            ended = true;
            break;
        }
    }
    for (auto it = inserts.begin(); it != inserts.end(); ++it)
        FileNodeOrder::insertAll(*it.key(), std::move(it.value()));
    emit treeChanged();
    if (ended && eumeDelegate_)
        eumeDelegate_->endScan();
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
    Progress::isPause(isPauseScan_);
}

void EumeRoot::stopScan()
{
    isStopScan_ = true;
    if (shared_)
        shared_->stop = true;
    Progress::wakeAll();
}

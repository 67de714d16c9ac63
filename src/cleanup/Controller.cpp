/*
 * Links the cleanup tree with its scanner, its tick marks and the removal of ticked nodes. Ticks
 * spread down to the children and up to the fathers, using 0 for unticked, 1 for ticked and 2 for
 * partly ticked. A removal run gathers the ticked nodes, turns them into addresses that need no
 * tree, and lets CleanupRemoval call removeNode() for each. When it ends, the outcomes are matched
 * to the gathered nodes by index, removed nodes leave the tree, and the folders above them shrink.
 */
#include "cleanup/Controller.h"

#include "cleanup/CleanupRemoval.h"
#include "cleanup/FileNodeOrder.h"
#include "cleanup/SystemFolder.h"
#include "fs/OwnedFd.h"
#include "fs/TreeRemoval.h"
#include "platform/Platform.h"
#include "platform/Trash.h"
#include "platform/Workspace.h"
#include "base/Dispatch.h"
#include "base/Logging.h"
#include "base/format/RemovalText.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The removal object is a child of this controller and serves every run, so its signals are
// connected once.
Controller::Controller(QObject* parent) : QObject(parent), removal_(new CleanupRemoval(this))
{
    connect(removal_, &Operation::progress, this, &Controller::removalProgressed);
    connect(removal_, &Operation::finished, this, &Controller::removalFinished);
}

Controller::~Controller()
{
    // Asks a run still going to end before its next node.
    removal_->stop();
}

// --- scan forwarding -------------------------------------------------------

void Controller::eumeAllRootFileNodeWithRootArr(FileTree* tree, const QString& rootPath)
{
    // Only a pointer to the tree's root list is kept, so the tree has to outlive its use here.
    aRootArr_ = &tree->roots();
    // Replaces and destroys the scanner of an earlier scan. The connections come before the start
    // so that no early signal is missed.
    eumeRoot_ = std::make_unique<EumeRoot>();
    connect(eumeRoot_.get(), &EumeRoot::scanEnded, this, &Controller::endScan);
    connect(eumeRoot_.get(), &EumeRoot::treeChanged, this, &Controller::treeChanged);
    connect(eumeRoot_.get(), &EumeRoot::finished, this, &Controller::scanFinished);
    eumeRoot_->eumeAllRootFileNodeWithRootArr(tree, QFile::encodeName(rootPath));
}

float Controller::getProgress() const
{
    // A negative value means that no scan has been started.
    return eumeRoot_ ? eumeRoot_->getProgress() : -1.0f;
}

void Controller::pauseScan()
{
    if (eumeRoot_)
        eumeRoot_->pauseScan();
}

void Controller::stopScan()
{
    if (eumeRoot_)
        eumeRoot_->stopScan();
}

void Controller::endScan()
{
    emit scanEnded();
}

// --- ticks -------------------------------------------------------------------

void Controller::changeSelectWithNode(FileNode* node, qint64 state)
{
    changeChildrenFilNodeStateWithFileNode(node, state);
    changeSelectAllButtonState();
    reloadTree();
}

void Controller::changeChildrenFilNodeStateWithFileNode(FileNode* node, qint64 state)
{
    // Sets the node and its direct children, and goes deeper only through expanded folders. The
    // recursion passes through changeSelectWithNode(), so each expanded level also asks for a
    // reload.
    node->state = state;
    if (!node->isDirectory())
        return;
    // Children of collapsed folders are brought in line when expanded.
    for (const auto& child : std::as_const(node->children())) {
        child->state = state;
        if (child->isDirectory() && child->isExpand)
            changeSelectWithNode(child, state);
    }
}

void Controller::changeFatherNodeSelectStateWithFileNode(FileNode* node)
{
    // Works upward from the nearest father, since each level is judged by the states just settled
    // below it.
    for (FileNode* father = node->father(); father; father = father->father()) {
        qsizetype ticked = 0;
        bool holdsFolder = false;
        for (const auto& child : std::as_const(father->children())) {
            // Partly ticked children count as well. Of three files, two ticked make the father 2
            // and three make it 1; three ticked children with a folder among them still give 2.
            if (child->state != 0)
                ++ticked;
            holdsFolder = holdsFolder || child->isDirectory();
        }
        // A folder holding folders is never ticked whole by its children.
        if (ticked == father->children().size() && !holdsFolder)
            father->state = 1;
        else
            father->state = ticked > 0 ? 2 : 0;
    }
    changeSelectAllButtonState();
    reloadTree();
}

void Controller::toggleNode(FileNode* node)
{
    // A partly ticked node becomes fully ticked, not cleared.
    const qint64 state = node->state == 1 ? 0 : 1;
    // A collapsed folder changes only its own mark; expandNode() hands it to the children later.
    // The fathers are updated afterwards because they read this node's new state.
    if (node->isExpand)
        changeSelectWithNode(node, state);
    else
        node->state = state;
    changeFatherNodeSelectStateWithFileNode(node);
}

void Controller::expandNode(FileNode* node, bool expanded)
{
    node->isExpand = expanded;
    // A state of 2 is not handed down, as the children then carry ticks of their own that it would
    // overwrite.
    if (expanded && node->state != 2)
        changeSelectWithNode(node, node->state);
}

qint32 Controller::selectAllState(const FileNodeList& roots)
{
    if (roots.isEmpty())
        return 0;
    qsizetype ticked = 0;
    bool partly = false;
    for (const auto& root : roots) {
        // Roots in states 1 and 0 give 2, as does a lone root in state 2; only roots that are all
        // 1 give 1.
        if (root->state == 1)
            ++ticked;
        partly = partly || root->state == 2;
    }
    if (ticked == roots.size())
        return 1;
    return ticked > 0 || partly ? 2 : 0;
}

void Controller::changeSelectAllButtonState()
{
    emit selectAllStateChanged(aRootArr_ ? selectAllState(*aRootArr_) : 0);
}

void Controller::selectAllFileNode(qint64 state)
{
    if (aRootArr_) {
        // Collapsed roots get only their own mark, as in toggleNode().
        for (const auto& root : std::as_const(*aRootArr_)) {
            root->state = state;
            if (root->isExpand)
                changeSelectWithNode(root, state);
        }
    }
    changeSelectAllButtonState();
    reloadTree();
}

void Controller::reloadTree()
{
    emit treeReloadAsked();
}

// --- removal -----------------------------------------------------------------

void Controller::gatherNodes(const FileNodeList& nodes, FileNode* father, QList<Gathered>& gathered)
{
    for (FileNode* node : nodes) {
        // A ticked folder is taken as one item and not entered, so no gathered item lies inside
        // another. The father is recorded for takeOut() and is null for a root.
        if (node->state == 1)
            gathered.append({node, father, node->keeper()});
        else if (node->state == 2)
            gatherNodes(node->children(), node, gathered);
    }
}

Controller::NodeAddress Controller::addressOf(const FileNode& node)
{
    NodeAddress address;
    address.path = node.nativePath();
    address.listedPath = node.listedFolderPath();
    address.listed = node.listedFolder();
    // Climbs from the node to its root, and prepending turns that into top-down order. names and
    // steps grow together, so index i of both describes the same entry and the last one is the
    // node itself.
    for (const FileNode* step = &node; step; step = step->father()) {
        address.names.prepend(step->nativeName());
        address.steps.prepend(step->identityOn(address.listed.device));
    }
    return address;
}

namespace {

Controller::NodeRemoval stayed(const QString& why)
{
    Controller::NodeRemoval removal;
    removal.reason = why;
    return removal;
}

Controller::NodeRemoval gone(quint64 bytes)
{
    Controller::NodeRemoval removal;
    removal.gone = true;
    removal.bytes = bytes;
    return removal;
}

const QString& protectedReason()
{
    static const QString text = QCoreApplication::translate("Controller", "受保护的路径");
    return text;
}

} // namespace

// Goes down from the scanned folder one open handle at a time and compares each folder with the
// identity recorded by the scan. An entry replaced since then is left alone, while one that has
// vanished counts as gone with 0 bytes.
Controller::NodeRemoval Controller::removeNode(const NodeAddress& address, Removal kind)
{
    if (SystemFolder::isSystemFileWithFilePath(QFile::decodeName(address.path)))
        return stayed(protectedReason());
    // The loop below indexes both lists with the same i and then uses the last entry, so they must
    // be equally long and not empty.
    if (address.listedPath.isEmpty() || address.names.isEmpty() || address.names.size() != address.steps.size())
        return stayed(leftReasonText(LeftReason::Changed));
    OwnedFd folder(FolderHandle::reopen(address.listedPath.toStdString(), address.listed));
    if (folder.fd() < 0)
        return stayed(QCoreApplication::translate("Controller", "扫描过的文件夹已不是原来的那个"));
    const qsizetype last = address.names.size() - 1;
    for (qsizetype i = 0; i < last; ++i) {
        const int next = FolderHandle::openEntry(folder.fd(), address.names.at(i).constData());
        // errno is read before folder.reset(), which closes the old handle and could change it.
        if (next < 0 && errno == ENOENT)
            return gone(0); // its folder went, and it with it
        // The handle takes over next even when it is -1; the check below then refuses the node.
        folder.reset(next);
        FileIdentity step;
        if (folder.fd() < 0 || !FolderHandle::identify(folder.fd(), step) || !(step == address.steps.at(i)))
            return stayed(leftReasonText(LeftReason::Changed));
    }
    const char* name = address.names.at(last).constData();
    const FileIdentity& expected = address.steps.at(last);
    if (kind == Removal::Delete) {
        // The expected identity goes along so that the entry itself is checked too, as the loop
        // above covered only its folders.
        const RemovalReport report = TreeRemoval::removeEntry(folder.fd(), name, &expected);
        NodeRemoval removal;
        removal.gone = report.gone;
        // Copied whether or not the entry is gone, so the caller also gets the report's bytes for
        // a folder that stayed.
        removal.bytes = report.bytes;
        if (!report.gone) {
            removal.reason = describeLeft(report);
            qCWarning(lcCleanup).noquote() << QStringLiteral("--delete file error ---::%1: %2")
                                                    .arg(QFile::decodeName(address.path), QString::fromLocal8Bit(report.detail.c_str()));
        }
        return removal;
    }
    FileIdentity found;
    if (!FolderHandle::identifyEntry(folder.fd(), name, found))
        return errno == ENOENT ? gone(0) : stayed(leftReasonText(LeftReason::Failed));
    if (!(found == expected))
        return stayed(leftReasonText(LeftReason::Changed));
    // Another file system is mounted here, so the folder is refused and not moved with what it
    // holds.
    if (found.type == S_IFDIR && FolderHandle::isMountPoint(folder.fd(), name))
        return stayed(leftReasonText(LeftReason::MountPoint));
    // Measured before the move, because afterwards the name no longer leads to the item in this
    // folder.
    const MeasureReport size = TreeRemoval::measureEntry(folder.fd(), name);
    const Result trashed = Platform::current().trash().moveToTrash(folder.fd(), address.names.at(last), address.path);
    if (!trashed)
        return stayed(trashed.message());
    return gone(size.bytes);
}

// Works from a plain path with no scan behind it, so there is no recorded identity to compare; the
// item only has to exist.
Result Controller::trashPath(const QByteArray& path)
{
    if (SystemFolder::isSystemFileWithFilePath(QFile::decodeName(path)))
        return Result::failure(QStringLiteral("%1 is a protected path").arg(QFile::decodeName(path)));
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = path.mid(slash + 1);
    // "/tmp/a" splits into "/tmp" and "a". A path ending in a slash leaves an empty name and is
    // refused, as are "." and "..", which name no entry of their own.
    if (slash < 0 || name.isEmpty() || name == "." || name == "..")
        return Result::failure(QStringLiteral("%1 is not a file or folder name").arg(QFile::decodeName(path)));
    // Links on the way to the item's folder are followed this once; the item
    // itself, a link included, goes as it is.
    char* real = ::realpath(slash == 0 ? "/" : path.left(slash).constData(), nullptr);
    if (!real)
        return Result::failure(QStringLiteral("%1: %2").arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno))));
    // The path is already resolved, so a link met while opening it was put there since and is not
    // followed.
    OwnedFd folder(FolderHandle::openNoLinks(real));
    // realpath() allocated the buffer, and it is not needed once the folder is open.
    std::free(real);
    if (folder.fd() < 0)
        return Result::failure(QStringLiteral("%1: %2").arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno))));
    FileIdentity found;
    if (!FolderHandle::identifyEntry(folder.fd(), name.constData(), found))
        return Result::failure(QStringLiteral("%1 does not exist").arg(QFile::decodeName(path)));
    return Platform::current().trash().moveToTrash(folder.fd(), name, path);
}

void Controller::moveFileToTarshWithDic(FileNodeList* roots)
{
    startRun(roots, Removal::Trash);
}

void Controller::deleteFilesWithDic(FileNodeList* roots)
{
    startRun(roots, Removal::Delete);
}

void Controller::stopRemove()
{
    removal_->stop();
}

void Controller::startRun(FileNodeList* roots, Removal kind)
{
    // gathered_ belongs to the run under way, so a second start must not replace it before
    // removalFinished() has read it.
    if (!roots || roots->isEmpty() || removal_->isRunning())
        return;
    aRootArr_ = roots;
    gathered_.clear();
    gatherNodes(*roots, nullptr, gathered_);
    QList<NodeAddress> addresses;
    quint64 bytes = 0;
    for (const Gathered& item : std::as_const(gathered_)) {
        // The addresses are built here, before the job starts, so the queue works from copies and
        // does not read tree nodes.
        addresses << addressOf(*item.node);
        bytes += item.node->size;
    }
    removal_->setItems(addresses, bytes, kind);
    // With nothing to take the run is refused, and that refusal ends it
    // like any other, so its progress dialog closes.
    removal_->run();
}

void Controller::removalProgressed(int done, int total, const QString& path)
{
    // One of four done shows 25. A single item has no steps between, so it shows a fixed 30, and
    // 100 is left to removalFinished().
    if (done < total)
        emit removeProgressed(total == 1 ? 30 : qint32(qint64(done) * 100 / total), path);
}

void Controller::removalFinished(const OperationOutcome& outcome)
{
    // The last path the run came to: where it stopped, or its last item.
    const qsizetype last = std::min(outcome.items.size(), gathered_.size() - 1);
    // Stopped after two of five, the index is 2, the node not reached; after all five it is capped
    // at 4. With nothing gathered it is -1 and the path stays empty.
    const QString path = last >= 0 ? QFile::decodeName(gathered_.at(last).node->nativePath()) : QString();
    QList<QPair<QString, QString>> stayedItems;
    // Entry i of the outcome belongs to gathered node i. Nodes after a stop have no entry and stay
    // in the tree unmarked.
    for (qsizetype i = 0; i < outcome.items.size() && i < gathered_.size(); ++i) {
        const ItemOutcome& item = outcome.items.at(i);
        if (item.done) {
            takeOut(gathered_.at(i));
        } else {
            gathered_.at(i).node->removeFailed = true;
            stayedItems.append({item.item, item.reason});
        }
    }
    gathered_.clear();
    reloadTree();
    // Clears the ticks of nodes that stayed as well, so a new run needs a new choice.
    selectAllFileNode(0);
    if (!stayedItems.isEmpty())
        emit removeFailed(stayedItems);
    // Sent after the failures and before removeFinished(), so listeners have the list of what
    // stayed by the time the run is reported over.
    emit removeProgressed(100, path);
    emit removeFinished();
}

void Controller::takeOut(const Gathered& item)
{
    // The scanner is told first, while the node still hangs in its list.
    if (eumeRoot_)
        eumeRoot_->forget(*item.node);
    if (item.father) {
        item.father->mutableChildren().removeOne(item.node);
        // The father was only partly ticked, or it would have been taken whole. It and its
        // remaining children are now unticked.
        changeChildrenFilNodeStateWithFileNode(item.father, 0);
    } else if (aRootArr_) {
        aRootArr_->removeOne(item.node);
    }
    // The folders above it hold its bytes no more, and take their new places.
    const quint64 bytes = item.node->size;
    for (FileNode* folder = item.father; folder; folder = folder->father()) {
        // Finds the list the folder itself sits in: its father's children or, at the top, the
        // roots. For a removed root the loop does not run at all.
        FileNodeList* list = folder->father() ? &folder->father()->mutableChildren() : aRootArr_;
        // Taking off at most the folder's own size keeps the unsigned value from wrapping: 10 less
        // 25 gives 0.
        const quint64 left = folder->size - std::min<quint64>(folder->size, bytes);
        if (list)
            FileNodeOrder::resize(*list, folder, left);
        else
            folder->size = left;
    }
}

void Controller::openFileWithFileNode(const FileNode* node)
{
    if (!node)
        return;
    // The path is copied before queuing, so the job does not depend on the node still existing
    // when it runs.
    const QByteArray path = node->nativePath();
    if (path.isEmpty())
        return;
    Dispatch::queue(QStringLiteral("workspace")).async([path] {
        Platform::current().workspace().revealFile(path).warnIfFailed(lcCleanup(), "reveal");
    });
}

/*
 * Keeps the tick states of the file tree consistent and removes the ticked nodes on a worker
 * queue. A state is 0 for unticked, 1 for ticked whole and 2 for partly ticked. Ticks are pushed
 * down only through expanded folders and summed up through the ancestors, then the delegate is
 * told to redraw. A run gathers its nodes and paths up front, removes them one by one off the main
 * thread and posts each tree change back to it. The root list belongs to the caller and is held by
 * plain pointer, so it must outlive its use here.
 */
#include "cleanup/Controller.h"

#include "cleanup/SystemFolder.h"
#include "platform/Platform.h"
#include "platform/Trash.h"
#include "platform/Workspace.h"
#include "shell/Dispatch.h"
#include "shell/Logging.h"

#include <QFile>
#include <QPointer>

#include <filesystem>

#include <cerrno>
#include <sys/stat.h>

Controller::Controller() = default;

Controller::~Controller()
{
    // The worker shares ownership of the flag, so it can still read it after this object is gone;
    // it stops before its next item.
    isStopRemove_->store(true);
}

Controller& Controller::getController()
{
    // Allocated and never deleted, so no destructor runs at exit while other code may still use
    // it.
    static Controller* controller = new Controller; // lives as long as the process
    return *controller;
}

// --- scan forwarding -------------------------------------------------------

void Controller::eumeAllRootFileNodeWithRootArr(FileNodeList* rootArr, const QString& rootPath)
{
    aRootArr_ = rootArr;
    // Each scan gets a fresh EumeRoot, and the assignment destroys the previous one. The signals
    // are connected before the scan starts so that no early one is missed.
    eumeRoot_ = std::make_unique<EumeRoot>(this);
    connect(eumeRoot_.get(), &EumeRoot::treeChanged, this, &Controller::treeChanged);
    connect(eumeRoot_.get(), &EumeRoot::finished, this, &Controller::scanFinished);
    eumeRoot_->eumeAllRootFileNodeWithRootArr(rootArr, QFile::encodeName(rootPath));
}

float Controller::getProgress() const
{
    // Negative means there has been no scan, which a caller can tell apart from 0 percent.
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
    if (aDelegate)
        aDelegate->endProScan();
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
    node->state = state;
    if (!node->isDirectory())
        return;
    // Children of collapsed folders are brought in line when expanded.
    for (const auto& child : std::as_const(node->children)) {
        // Direct children always take the state, and deeper levels only below expanded folders.
        // Old ticks under a collapsed folder do no harm at 0 or 1, because gatherNodes() descends
        // only into state 2.
        child->state = state;
        if (child->isDirectory() && child->isExpand)
            changeSelectWithNode(child.get(), state);
    }
}

// Works from the nearest folder up to the root, so each father is judged by children that are
// already up to date. With three files, three ticks give 1, two give 2 and none gives 0. If one of
// the three is a folder, three ticks still give 2, so a run takes the children and leaves the
// father itself.
void Controller::changeFatherNodeSelectStateWithFileNode(FileNode* node)
{
    for (FileNode* father = node->father(); father; father = father->father()) {
        qsizetype ticked = 0;
        bool holdsFolder = false;
        for (const auto& child : std::as_const(father->children)) {
            if (child->state != 0)
                ++ticked;
            holdsFolder = holdsFolder || child->isDirectory();
        }
        // A folder holding folders is never ticked whole by its children.
        if (ticked == father->children.size() && !holdsFolder)
            father->state = 1;
        else
            father->state = ticked > 0 ? 2 : 0;
    }
    changeSelectAllButtonState();
    reloadTree();
}

void Controller::toggleNode(FileNode* node)
{
    const qint64 state = node->state == 1 ? 0 : 1;
    // A collapsed node changes alone; expandNode() hands its tick to the children later.
    if (node->isExpand)
        changeSelectWithNode(node, state);
    else
        node->state = state;
    changeFatherNodeSelectStateWithFileNode(node);
}

void Controller::expandNode(FileNode* node, bool expanded)
{
    node->isExpand = expanded;
    // State 2 is not pushed down: it would overwrite the children's own ticks with 2.
    if (expanded && node->state != 2)
        changeSelectWithNode(node, node->state);
}

qint32 Controller::selectAllState(const FileNodeList& roots)
{
    // Without this an empty list would count as fully ticked, since 0 equals its size.
    if (roots.isEmpty())
        return 0;
    qsizetype ticked = 0;
    bool partly = false;
    for (const auto& root : roots) {
        if (root->state == 1)
            ++ticked;
        partly = partly || root->state == 2;
    }
    if (ticked == roots.size())
        return 1;
    // States 1, 1, 0 give 2; so does a single partly ticked root among unticked ones.
    return ticked > 0 || partly ? 2 : 0;
}

void Controller::changeSelectAllButtonState()
{
    if (aDelegate)
        aDelegate->changeSelectAllButtonState(aRootArr_ ? selectAllState(*aRootArr_) : 0);
}

void Controller::selectAllFileNode(qint64 state)
{
    if (aRootArr_) {
        for (const auto& root : std::as_const(*aRootArr_)) {
            root->state = state;
            if (root->isExpand)
                changeSelectWithNode(root.get(), state);
        }
    }
    changeSelectAllButtonState();
    reloadTree();
}

void Controller::reloadTree()
{
    if (aDelegate)
        aDelegate->reloadTreeList();
}

// --- removal -----------------------------------------------------------------

void Controller::gatherNodes(const FileNodeList& nodes, const std::shared_ptr<FileNode>& father, QList<Gathered>& gathered)
{
    for (const auto& node : nodes) {
        if (node->state == 1)
            gathered.append({node, father});
        else if (node->state == 2)
            gatherNodes(node->children, node, gathered);
    }
}

Result Controller::removeOne(const QByteArray& path, Removal kind)
{
    if (SystemFolder::isSystemFileWithFilePath(QFile::decodeName(path)))
        return Result::failure(QStringLiteral("%1 is a protected path").arg(QFile::decodeName(path)));
    // lstat looks at a link itself, so a link with a missing target still counts as present. Only
    // ENOENT is treated as already gone; other errors fall through to the removal, which reports
    // its own failure.
    struct stat st {};
    if (lstat(path.constData(), &st) != 0 && errno == ENOENT)
        return {};
    if (kind == Removal::Trash)
        return Platform::current().trash().moveToTrash(path);
    std::error_code error;
    // Removes a folder with its contents and does not follow symbolic links; the error_code form
    // reports failure without throwing.
    std::filesystem::remove_all(std::filesystem::path(path.toStdString()), error);
    if (error) {
        const QString text = QString::fromLocal8Bit(error.message());
        qCWarning(lcCleanup).noquote() << QStringLiteral("--delete file error ---::%1").arg(text);
        return Result::failure(text);
    }
    return {};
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
    isStopRemove_->store(true);
}

// Prepares everything on the calling thread, then hands the worker copies. The worker removes
// items and posts progress, tree changes and the end of the run back to the main thread in order
// of the items.
void Controller::startRun(FileNodeList* roots, Removal kind)
{
    if (!roots || roots->isEmpty())
        return;
    aRootArr_ = roots;
    QList<Gathered> gathered;
    gatherNodes(*roots, nullptr, gathered);
    QList<QByteArray> paths;
    for (const Gathered& item : std::as_const(gathered))
        paths << item.node->nativePath();
    // A stop asked for before this run belongs to the run before.
    isStopRemove_ = std::make_shared<std::atomic<bool>>(false);
    // The run can outlast the controller, so the callbacks check this pointer before they use it.
    QPointer<Controller> self(this);
    auto report = [self](qint32 point, const QString& path) {
        if (self && self->aDelegate)
            self->aDelegate->changeRemoveProgressWithPoint(point, path);
    };
    // Ends a run, whether completed or stopped. Ticks are cleared first, then failures are
    // reported, and 100 comes after them because it marks the end for the delegate.
    auto finish = [self, report](const QString& path, qint32 failed) {
        if (!self)
            return;
        self->selectAllFileNode(0);
        if (failed > 0 && self->aDelegate)
            self->aDelegate->removeFailedWithCount(failed);
        report(100, path);
        emit self->removeFinished();
    };
    Dispatch::queue(QStringLiteral("cleanup")).async([self, gathered, paths, kind, stop = isStopRemove_, report, finish] {
        const qsizetype n = gathered.size();
        qint32 failed = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const QString path = QFile::decodeName(paths.at(i));
            // Checked between items only, so an item already being removed is finished. The path
            // passed on is that of the first item left untouched.
            if (stop->load()) {
                Dispatch::main([finish, path, failed] { finish(path, failed); }, self);
                return;
            }
            // Four items report 0, 25, 50 and 75. The value stays below 100, which is kept for
            // finish(); a lone item shows 30 instead of sitting at 0.
            const qint32 point = n == 1 ? 30 : qint32(i * 100 / n);
            Dispatch::main([report, point, path] { report(point, path); }, self);
            const Result result = removeOne(paths.at(i), kind);
            result.warnIfFailed(lcCleanup(), "remove");
            if (!result)
                ++failed;
            Dispatch::main(
                [self, item = gathered.at(i), ok = result.ok()] {
                    if (ok)
                        self->takeOut(item);
                    else
                        item.node->removeFailed = true;
                    self->reloadTree();
                },
                self);
        }
        // Even a run with nothing to take ends, so its progress dialog closes.
        const QString last = n > 0 ? QFile::decodeName(paths.last()) : QString();
        Dispatch::main([finish, last, failed] { finish(last, failed); }, self);
    });
}

// Clearing the father's tick also clears the remaining siblings. This can't drop them from the
// current run, whose list was gathered before it started.
void Controller::takeOut(const Gathered& item)
{
    if (item.father) {
        item.father->children.removeOne(item.node);
        changeChildrenFilNodeStateWithFileNode(item.father.get(), 0);
    } else if (aRootArr_) {
        aRootArr_->removeOne(item.node);
    }
}

void Controller::openFileWithFileNode(const FileNode* node)
{
    if (!node)
        return;
    // The path is copied out first because the node may be gone by the time the queue gets to it.
    const QByteArray path = node->nativePath();
    if (path.isEmpty())
        return;
    Dispatch::queue(QStringLiteral("workspace")).async([path] {
        Platform::current().workspace().revealFile(path).warnIfFailed(lcCleanup(), "reveal");
    });
}

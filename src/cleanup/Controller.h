#pragma once

#include "cleanup/EumeRoot.h"
#include "cleanup/FileNode.h"
#include "shell/Result.h"

#include <QObject>

#include <atomic>
#include <memory>

// What the cleanup view hears from the controller, always on the main thread.
class ControllerDelegate {
public:
    virtual ~ControllerDelegate() = default;
    virtual void reloadTreeList() {}
    // The aggregated tick of the root list: 0, 1 or 2.
    virtual void changeSelectAllButtonState(qint32 state) { Q_UNUSED(state); }
    // Progress of a removal run in percent; 100 ends it.
    virtual void changeRemoveProgressWithPoint(qint32 point, const QString& path) { Q_UNUSED(point); Q_UNUSED(path); }
    // Comes just before the final 100 when some items could not be removed.
    virtual void removeFailedWithCount(qint32 failed) { Q_UNUSED(failed); }
    virtual void endProScan() {}
};

// The cleanup tree's ticks and removal runs, and the scan it forwards to.
// Ticks keep folders and the select-all box consistent; a run trashes or
// deletes the ticked nodes on a worker, item by item, and takes each one out
// of the tree once it is gone. Protected paths are never removed. Main thread.
class Controller : public QObject, public EumeRootDelegate {
    Q_OBJECT
public:
    enum class Removal { Trash, Delete };

    Controller();
    ~Controller() override;
    // The process-wide one the cleanup view uses.
    static Controller& getController();

    ControllerDelegate* aDelegate = nullptr;

    // Scan forwarding.
    void eumeAllRootFileNodeWithRootArr(FileNodeList* rootArr, const QString& rootPath);
    float getProgress() const;
    void pauseScan();
    void stopScan();
    void endScan() override;
    EumeRoot* eumeRoot() const { return eumeRoot_.get(); }

    // Ticks.
    void changeSelectWithNode(FileNode* node, qint64 state);
    void changeChildrenFilNodeStateWithFileNode(FileNode* node, qint64 state);
    void changeFatherNodeSelectStateWithFileNode(FileNode* node);
    void changeSelectAllButtonState();
    void selectAllFileNode(qint64 state);
    void reloadTree();
    // A click on a node's box: 0 or 2 becomes 1, 1 becomes 0; an expanded
    // node takes its subtree along; its ancestors and the select-all box follow.
    void toggleNode(FileNode* node);
    // Expanding pushes the node's tick down unless it is partly ticked.
    void expandNode(FileNode* node, bool expanded);
    // The aggregated tick of a root list.
    static qint32 selectAllState(const FileNodeList& roots);

    // Removal runs over the ticked nodes of the root list.
    void moveFileToTarshWithDic(FileNodeList* roots);
    void deleteFilesWithDic(FileNodeList* roots);
    // The nodes a run takes: ticked ones whole, partly ticked folders by
    // their ticked descendants, never a protected path.
    struct Gathered {
        std::shared_ptr<FileNode> node;
        // Kept alive so the node can leave it even if the tree is emptied meanwhile.
        std::shared_ptr<FileNode> father;
    };
    static void gatherNodes(const FileNodeList& nodes, const std::shared_ptr<FileNode>& father, QList<Gathered>& gathered);
    void stopRemove();
    // Trashes or deletes one item (a folder with all it holds; a link, not
    // what it points to); a protected path is refused, an item that is
    // already gone counts as removed. Any thread.
    static Result removeOne(const QByteArray& path, Removal kind);

    // Shows the node's file in a file-manager window.
    void openFileWithFileNode(const FileNode* node);

signals:
    // The scan applied a batch (the view reloads on its timer while it scans).
    void treeChanged();
    void scanFinished();
    // A removal run ended (after the final progress report).
    void removeFinished();

private:
    void startRun(FileNodeList* roots, Removal kind);
    void takeOut(const Gathered& item);

    FileNodeList* aRootArr_ = nullptr;
    std::unique_ptr<EumeRoot> eumeRoot_;
    std::shared_ptr<std::atomic<bool>> isStopRemove_ = std::make_shared<std::atomic<bool>>(false);
};

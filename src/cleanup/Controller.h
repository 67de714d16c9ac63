#pragma once

#include "cleanup/EumeRoot.h"
#include "cleanup/FileNode.h"
#include "base/Result.h"

#include <QObject>

#include <atomic>
#include <memory>

class CleanupRemoval;
struct OperationOutcome;

// The cleanup tree's ticks and removal runs, and the scan it forwards to.
// Ticks keep folders and the select-all box consistent; a run trashes or
// deletes the ticked nodes on a worker, item by item, and takes what went
// out of the tree at its end. Protected paths are never removed. Main thread.
class Controller : public QObject {
    Q_OBJECT
public:
    enum class Removal { Trash, Delete };

    explicit Controller(QObject* parent = nullptr);
    ~Controller() override;

    // Scan forwarding.
    void eumeAllRootFileNodeWithRootArr(FileTree* tree, const QString& rootPath);
    float getProgress() const;
    void pauseScan();
    void stopScan();
    void endScan();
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
        FileNode* node;
        FileNode* father;
        // Keeps both, so the node can leave its father even if the tree
        // is let go meanwhile.
        std::shared_ptr<ScanOrigin> keeper;
    };
    static void gatherNodes(const FileNodeList& nodes, FileNode* father, QList<Gathered>& gathered);
    void stopRemove();
    // Where a node was found: the scanned folder as it was, and the name and
    // identity of each step from it down to the node. Main thread.
    struct NodeAddress {
        QByteArray path;
        QByteArray listedPath;
        FileIdentity listed;
        QList<QByteArray> names;
        QList<FileIdentity> steps;
    };
    static NodeAddress addressOf(const FileNode& node);
    // What became of one node of a run.
    struct NodeRemoval {
        bool gone = false;
        // What was deleted or moved to the Trash, in bytes.
        quint64 bytes = 0;
        // Why it (or part of it) stayed, in the user's words; empty when all went.
        QString reason;
    };
    // Trashes or deletes the node found at address (a folder with all it
    // holds; a link, not what it points to), beneath the scanned folder
    // opened again: nothing that took a step's place since the scan, no
    // link on the way, nothing on another mount. A protected path is
    // refused; an item already gone counts as gone. Any thread.
    static NodeRemoval removeNode(const NodeAddress& address, Removal kind);
    // Trashes a path the user named (the command line): the entry itself,
    // beneath its folder. Any thread.
    static Result trashPath(const QByteArray& path);

    // Shows the node's file in a file-manager window.
    void openFileWithFileNode(const FileNode* node);

signals:
    // Everything below is on the main thread.
    // The tree's ticks or contents changed: show it again.
    void treeReloadAsked();
    // The aggregated tick of the root list: 0, 1 or 2.
    void selectAllStateChanged(qint32 state);
    // Progress of a removal run in percent; 100 ends it.
    void removeProgressed(qint32 point, const QString& path);
    // Comes just before the final 100 when some items stayed: each one's
    // path and why, in the user's words.
    void removeFailed(const QList<QPair<QString, QString>>& stayed);
    // Every first-level entry of the scan is finished.
    void scanEnded();
    // The scan applied a batch (the view reloads on its timer while it scans).
    void treeChanged();
    void scanFinished();
    // A removal run ended (after the final progress report).
    void removeFinished();

private:
    void startRun(FileNodeList* roots, Removal kind);
    void removalProgressed(int done, int total, const QString& path);
    void removalFinished(const OperationOutcome& outcome);
    void takeOut(const Gathered& item);

    FileNodeList* aRootArr_ = nullptr;
    std::unique_ptr<EumeRoot> eumeRoot_;
    CleanupRemoval* removal_;
    // The run's nodes in the order its outcome lists them.
    QList<Gathered> gathered_;
};

/*
 * Checks how ticks travel through a tree of nodes and what a removal run does with the ticked
 * ones. The click tests build nodes in memory, hand them to a Controller and compare the node
 * states and the caught select-all value with the expected ones. The run tests scan real files in
 * a Sandbox, start a removal and wait in an event loop for removeFinished, then look at disk, tree
 * and signals. A state of 0 is unticked, 1 ticked and 2 partly ticked. The recorder must be
 * connected before the step whose signals it is to catch.
 */
#include "ScanFixture.h"

#include "cleanup/Controller.h"
#include "base/Dispatch.h"
#include "support/Sandbox.h"
#include "support/TreeFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <functional>

namespace {

// What the controller tells the view.
class RecordingDelegate {
public:
    // Connects without a context object, so the lambdas run directly in the emitting thread and
    // stay connected as long as the controller lives. They write through this: the recorder must
    // stay where it is while signals can still come.
    void follow(Controller& controller)
    {
        QObject::connect(&controller, &Controller::selectAllStateChanged, [this](qint32 state) { selectAll = state; });
        QObject::connect(&controller, &Controller::removeProgressed, [this](qint32 point, const QString& path) {
            points << point;
            paths << path;
        });
        // Each signal replaces the list of the one before, so failed and reasons describe the
        // latest report only.
        QObject::connect(&controller, &Controller::removeFailed, [this](const QList<QPair<QString, QString>>& stayed) {
            failed = qint32(stayed.size());
            reasons = stayed;
        });
    }

    // Starts at -1, which is none of the states 0, 1 and 2, so a test that expects one of them
    // fails if the signal never came.
    qint32 selectAll = -1;
    // Filled together with paths in one lambda: the same index in both lists belongs to the same
    // report.
    QList<qint32> points;
    QStringList paths;
    // Stays 0 when no failure is signalled, so a check for 0 accepts both silence and an empty
    // list.
    qint32 failed = 0;
    QList<QPair<QString, QString>> reasons;
};

// The path is always /t/ plus the bare name, however deep the node lies. That will do because the
// tests using these nodes remove nothing from disk.
FileNode* node(FileTree& tree, const QByteArray& name, bool folder, FileNode* father)
{
    FileNode* made = tree.makeNode("/t/" + name, name, folder, father);
    // Lists the node among its father's children, which is the way find() gets down to it. A node
    // without a father has to be put into a root list by the caller.
    if (father)
        father->mutableChildren() << made;
    return made;
}

// A (expanded): a1, a2 | B (expanded): b1, B2 (collapsed): b21 | c
struct TickTree {
    TickTree()
    {
        A = node(nodes, "A", true, nullptr);
        node(nodes, "a1", false, A);
        node(nodes, "a2", false, A);
        B = node(nodes, "B", true, nullptr);
        node(nodes, "b1", false, B);
        FileNode* B2 = node(nodes, "B2", true, B);
        node(nodes, "b21", false, B2);
        // roots is a reference to the list inside nodes, so this assignment fills the tree's own
        // roots, the ones the controller gets with &tree.nodes.
        roots = {A, B, node(nodes, "c", false, nullptr)};
        // B2 is left collapsed on purpose: it is the folder that shows how ticks stop at a closed
        // one.
        A->isExpand = true;
        B->isExpand = true;
    }
    // Searches depth first, a node before its children, and returns the first match or null. It
    // ignores isExpand, so b21 is found although B2 is collapsed. The names in this tree are
    // unique, so the order does not change the answer.
    FileNode* find(const QByteArray& name, const FileNodeList& list) const
    {
        for (const auto& n : list) {
            if (n->nativeName() == name)
                return n;
            if (FileNode* below = find(name, n->children()))
                return below;
        }
        return nullptr;
    }
    // Writes one digit per node in the fixed order of the list below, which the expected strings
    // in the cases follow. A new node has to be added here and in those strings at the same
    // position.
    QString states() const
    {
        QString text;
        for (const char* name : {"A", "a1", "a2", "B", "b1", "B2", "b21", "c"})
            text += QString::number(find(name, roots)->state);
        return text;
    }
    // Must be declared before roots, whose initializer calls nodes.roots(); members are
    // initialized in the order of their declaration.
    FileTree nodes;
    FileNode* A;
    FileNode* B;
    FileNodeList& roots = nodes.roots();
};

// Runs a removal and waits for its end.
void runRemoval(Controller& controller, FileNodeList& roots, Controller::Removal kind)
{
    // The spy is made before the run starts, since it sees only what is emitted after its
    // construction.
    QSignalSpy finished(&controller, &Controller::removeFinished);
    if (kind == Controller::Removal::Trash)
        controller.moveFileToTarshWithDic(&roots);
    else
        controller.deleteFilesWithDic(&roots);
    // wait() turns the event loop, which lets results from the run's queue arrive, and gives up
    // after 30 seconds. A failed ASSERT leaves only this helper; the calling test goes on to its
    // own checks.
    ASSERT_TRUE(finished.wait(30'000));
}

} // namespace

// Each case plays its steps on a fresh tree and then compares the eight states and the last
// select-all value. The steps use the calls that take a single node, so changes to fathers,
// children and the box are the controller's work.
TEST(SelectionTest, ClicksKeepFoldersAndTheSelectAllBoxConsistent)
{
    struct Case {
        // "-X" collapses X. Names are case-sensitive: "B" is the folder, "b1" a file in it.
        QStringList steps; // "X" clicks X's box, "+X" expands X
        QString states;    // A a1 a2 B b1 B2 b21 c
        qint32 selectAll;
    };
    // For B and then b1: unticking B gives 0 to B, b1 and B2, while b21 under the collapsed B2
    // keeps its 1, so the states read 11100011. Ticking b1 again sets b1 to 1 and B to 2, which
    // gives 11121011. Root B is then neither ticked nor unticked, so the box shows 2.
    const QList<Case> cases{
        {{QStringLiteral("a1")}, QStringLiteral("20111111"), 2},
        // Every child of a folder of files ticked again: the folder is ticked.
        {{QStringLiteral("a1"), QStringLiteral("a1")}, QStringLiteral("11111111"), 1},
        // An expanded folder takes its children along, not a collapsed one's.
        {{QStringLiteral("B")}, QStringLiteral("11100011"), 2},
        {{QStringLiteral("B"), QStringLiteral("b1")}, QStringLiteral("11121011"), 2},
        // With a folder among its children, a folder is only partly ticked.
        {{QStringLiteral("B"), QStringLiteral("b1"), QStringLiteral("B2")}, QStringLiteral("11121111"), 2},
        // Unticking a collapsed folder leaves its children until it opens.
        {{QStringLiteral("B2")}, QStringLiteral("11121011"), 2},
        {{QStringLiteral("B2"), QStringLiteral("+B2")}, QStringLiteral("11121001"), 2},
        // A partly ticked folder keeps its children's own ticks when opened.
        {{QStringLiteral("a1"), QStringLiteral("-A"), QStringLiteral("+A")}, QStringLiteral("20111111"), 2},
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("c")}, QStringLiteral("00000010"), 0},
        // A partly ticked root clicked becomes ticked with all it shows.
        {{QStringLiteral("a1"), QStringLiteral("A")}, QStringLiteral("11111111"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps.join(QLatin1Char(' ')).toStdString());
        TickTree tree;
        Controller controller;
        RecordingDelegate delegate;
        delegate.follow(controller);
        // toggleNode() and expandNode() are given just one node, so the controller needs the tree
        // beforehand to work out the box from the roots.
        controller.eumeAllRootFileNodeWithRootArr(&tree.nodes, QStringLiteral("/nonexistent"));
        for (const QString& step : c.steps) {
            // The sign is cut off by mid(1) and a plus means open: "+B2" becomes expandNode(B2,
            // true), "-A" becomes expandNode(A, false).
            if (step.startsWith(QLatin1Char('+')) || step.startsWith(QLatin1Char('-')))
                controller.expandNode(tree.find(step.mid(1).toUtf8(), tree.roots), step.startsWith(QLatin1Char('+')));
            else
                controller.toggleNode(tree.find(step.toUtf8(), tree.roots));
        }
        EXPECT_EQ(tree.states(), c.states);
        // Only the roots count for the box: after A, B and c are unticked it is 0, although b21
        // still holds a 1.
        EXPECT_EQ(delegate.selectAll, c.selectAll);
    }
}

// The rule is 1 when there are roots and each is ticked, 0 when none is ticked or partly ticked,
// and 2 for a mixture.
TEST(SelectionTest, SelectAllStateOfTheRoots)
{
    struct Case {
        QList<qint64> states;
        qint32 expected;
    };
    // The empty list matters: "no root is unticked" holds for it too, yet the box must show 0. In
    // {0, 2} no root is fully ticked, but the partly ticked one is enough for 2.
    for (const Case& c : {Case{{1, 2, 0}, 2}, Case{{1, 1, 1}, 1}, Case{{}, 0}, Case{{0, 0}, 0}, Case{{0, 2}, 2}}) {
        FileTree nodes;
        FileNodeList roots;
        for (qint64 state : c.states) {
            // The nodes may share a name because nothing but their state is read.
            roots << node(nodes, "r", false, nullptr);
            roots.last()->state = state;
        }
        EXPECT_EQ(Controller::selectAllState(roots), c.expected);
    }
}

// Nothing is toggled here: scanned nodes start out ticked, so the run takes each file of the
// folder.
TEST(SelectionTest, RunsReportEachItemAndTakeRemovedOnesOut)
{
    struct Case {
        int files;
        // Four files give one report for each item, at 0, 25, 50 and 75, and a closing 100. A
        // single file starts at 30 instead of 0.
        QList<qint32> points;
    };
    for (const Case& c : {Case{4, {0, 25, 50, 75, 100}}, Case{1, {30, 100}}}) {
        SCOPED_TRACE(c.files);
        Sandbox sandbox;
        const QString root = sandbox.path(QStringLiteral("dl"));
        // Sizes grow with the number, f0 with 10 bytes up to f3 with 40. Different sizes leave
        // just one possible order by size, on which the check of the first path rests.
        for (int i = 0; i < c.files; ++i)
            makeFile(root + QStringLiteral("/f%1").arg(i), 10 * (i + 1));
        FileTree scanned = scanFolder(root);
        FileNodeList& roots = scanned.roots();
        Controller controller;
        RecordingDelegate delegate;
        delegate.follow(controller);
        runRemoval(controller, roots, Controller::Removal::Delete);
        EXPECT_EQ(delegate.points, c.points);
        EXPECT_EQ(delegate.paths.first(), root + QStringLiteral("/f%1").arg(c.files - 1)); // largest first
        // roots refers to the list inside scanned, so this shows that the run took the nodes out
        // of the tree itself, not out of a copy.
        EXPECT_TRUE(roots.isEmpty());
        EXPECT_TRUE(QDir(root).isEmpty());
        EXPECT_EQ(delegate.failed, 0);
    }
}

// A partly ticked folder must not be moved as a whole, as keep would go with it. The run has to go
// down and take the ticked files one by one.
TEST(SelectionTest, APartlyTickedFolderGivesOnlyItsTickedFiles)
{
    Sandbox sandbox;
    const QString root = sandbox.path(QStringLiteral("dl"));
    makeFile(root + QStringLiteral("/folder/one"), 1);
    makeFile(root + QStringLiteral("/folder/two"), 2);
    makeFile(root + QStringLiteral("/folder/keep"), 3);
    FileTree scanned = scanFolder(root);
    FileNodeList& roots = scanned.roots();
    Controller controller;
    controller.eumeAllRootFileNodeWithRootArr(&scanned, QStringLiteral("/nonexistent"));
    FileNode* folder = roots.first();
    controller.expandNode(folder, true);
    controller.toggleNode(child(folder->children(), "keep"));
    // An ASSERT, since the rest means nothing if the folder is still fully ticked: it would then
    // go as one item.
    ASSERT_EQ(folder->state, 2);

    runRemoval(controller, roots, Controller::Removal::Trash);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/folder/keep")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/folder/one")));
    // The files lie directly under files/ with their own names, not under folder/, because each
    // was trashed as an item of its own.
    EXPECT_TRUE(QFileInfo::exists(sandbox.path(QStringLiteral("data/Trash/files/one"))));
    EXPECT_TRUE(QFileInfo::exists(sandbox.path(QStringLiteral("data/Trash/files/two"))));
    // Checked before folder is used again below: the node must still be in the tree.
    ASSERT_EQ(roots.size(), 1);
    EXPECT_EQ(folder->children().size(), 1);
    // The state falls from 2 to 0 because the only child left, keep, is unticked.
    EXPECT_EQ(folder->state, 0);
}

// Both entries of the home folder are ticked. The protected one has to fail without keeping the
// run from deleting the other, whichever comes first.
TEST(SelectionTest, AFailedItemStaysMarkedAndIsCounted)
{
    // Scanning the home folder shows the Downloads folder, a protected path.
    Sandbox sandbox;
    // Keep the Sandbox above the first use of homePath(): the run below really deletes what it
    // finds ticked in that folder.
    makeFile(QDir::homePath() + QStringLiteral("/Downloads/film"), 50);
    makeFile(QDir::homePath() + QStringLiteral("/old.iso"), 10);
    FileTree scanned = scanFolder(QDir::homePath());
    FileNodeList& roots = scanned.roots();
    Controller controller;
    RecordingDelegate delegate;
    delegate.follow(controller);
    runRemoval(controller, roots, Controller::Removal::Delete);

    ASSERT_EQ(roots.size(), 1);
    EXPECT_EQ(roots.first()->nativeName(), "Downloads");
    EXPECT_TRUE(roots.first()->removeFailed);
    // A failed item loses its tick and gets removeFailed instead, so it would not be taken again
    // by the next run unless ticked anew.
    EXPECT_EQ(roots.first()->state, 0);
    EXPECT_TRUE(QFileInfo::exists(QDir::homePath() + QStringLiteral("/Downloads/film")));
    EXPECT_FALSE(QFileInfo::exists(QDir::homePath() + QStringLiteral("/old.iso")));
    // The folder counts as one failed item; the file inside is not counted on its own.
    EXPECT_EQ(delegate.failed, 1);
    // The closing 100 comes after a failure too: it says that the run is over, not that it got
    // everything.
    EXPECT_EQ(delegate.points.last(), 100);
}

TEST(SelectionTest, ATreeLetGoWhileARunGoesOnIsNotTouchedAfterward)
{
    // The window lets its tree go when it closes; the run still ends, and
    // takes what went out of nodes that its items keep.
    Sandbox sandbox;
    const QString root = sandbox.path(QStringLiteral("dl"));
    makeFile(root + QStringLiteral("/folder/one"), 1);
    makeFile(root + QStringLiteral("/folder/keep"), 2);
    makeFile(root + QStringLiteral("/loose"), 3);
    FileTree scanned = scanFolder(root);
    Controller controller;
    controller.eumeAllRootFileNodeWithRootArr(&scanned, QStringLiteral("/nonexistent"));
    FileNode* folder = child(scanned.roots(), "folder");
    controller.expandNode(folder, true);
    // Leaves folder partly ticked, so the run has to deal with a file inside a folder as well as
    // with a whole root.
    controller.toggleNode(child(folder->children(), "keep"));
    // runRemoval() cannot serve here, because it returns only after the end, and the tree must be
    // cleared between start and end.
    QSignalSpy finished(&controller, &Controller::removeFinished);
    controller.deleteFilesWithDic(&scanned.roots());
    // From here on neither folder nor a node reached through scanned may be used, so the checks
    // below look at the disk alone.
    scanned.clear();
    ASSERT_TRUE(finished.wait(30'000));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/folder/one")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/loose")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/folder/keep")));
}

// A file that vanished between scan and run is what the user wanted, so the item leaves the tree
// and is not counted as failed, for both kinds of removal.
TEST(SelectionTest, AnItemAlreadyGoneLeavesTheTree)
{
    for (Controller::Removal kind : {Controller::Removal::Trash, Controller::Removal::Delete}) {
        Sandbox sandbox;
        const QString root = sandbox.path(QStringLiteral("dl"));
        makeFile(root + QStringLiteral("/gone"), 5);
        FileTree scanned = scanFolder(root);
        FileNodeList& roots = scanned.roots();
        // Removed after the scan, so the tree still holds a ticked node for a file that no longer
        // exists.
        QFile::remove(root + QStringLiteral("/gone"));
        Controller controller;
        RecordingDelegate delegate;
        delegate.follow(controller);
        runRemoval(controller, roots, kind);
        EXPECT_TRUE(roots.isEmpty());
        EXPECT_EQ(delegate.failed, 0);
    }
}

TEST(SelectionTest, AStoppedRunLeavesTheRestOnDiskAndInTheTreeUnticked)
{
    Sandbox sandbox;
    const QString root = sandbox.path(QStringLiteral("dl"));
    for (int i = 0; i < 4; ++i)
        makeFile(root + QStringLiteral("/f%1").arg(i), 10 * (i + 1));
    FileTree scanned = scanFolder(root);
    FileNodeList& roots = scanned.roots();
    Controller controller;
    RecordingDelegate delegate;
    delegate.follow(controller);

    // Hold the run's queue so the stop comes before its first item.
    QSemaphore hold;
    // The semaphore starts at zero, so this task blocks the queue until release(). It refers to
    // the local hold, which is still there when the task ends: the run waits behind it, and the
    // test waits for the run.
    Dispatch::queue(QStringLiteral("cleanup")).async([&hold] { hold.acquire(); });
    QSignalSpy finished(&controller, &Controller::removeFinished);
    controller.deleteFilesWithDic(&roots);
    // The stop must come before release(); the other way round the run could delete a file before
    // it sees the stop.
    controller.stopRemove();
    hold.release();
    ASSERT_TRUE(finished.wait(30'000));

    // No item was begun, so the reports at 0, 25, 50 and 75 are missing and just the closing one
    // arrives. Its path is that of f3, the largest file and therefore first in line.
    EXPECT_EQ(delegate.points, QList<qint32>{100});
    EXPECT_EQ(delegate.paths, QStringList{root + QStringLiteral("/f3")});
    EXPECT_EQ(roots.size(), 4);
    EXPECT_EQ(QDir(root).entryList(QDir::Files).size(), 4);
    for (const auto& r : roots)
        EXPECT_EQ(r->state, 0);
}

// Each case scans, ticks one file, then swaps something on the way to it before the run starts.
// The run has to notice that the thing on disk is no longer the one scanned, leave it alone and
// give a reason.
TEST(SelectionTest, WhatTookAScannedItemsPlaceIsLeftAlone)
{
    Sandbox sandbox;
    const QString outside = sandbox.path(QStringLiteral("outside"));
    makeFile(outside + QStringLiteral("/precious"), 7);
    const QString root = sandbox.path(QStringLiteral("dl"));
    struct Case {
        const char* what;
        std::function<void()> swap;
        // Must still exist after the run. QFileInfo::exists() follows links, so a link counts only
        // if its target is there too.
        QString stays;
    };
    // The third case is the hardest to tell apart: path, name and size of 3 bytes are the same as
    // before. In the second and fourth the scanned path leads through a link into outside, where a
    // careless run would delete foreign files.
    const QList<Case> cases{
        {"a scanned folder replaced by a link", [&] {
             QDir(root + QStringLiteral("/folder")).removeRecursively();
             QFile::link(outside, root + QStringLiteral("/folder"));
         },
         root + QStringLiteral("/folder")},
        {"a folder on the way replaced by a link", [&] {
             QDir(root + QStringLiteral("/folder")).removeRecursively();
             QDir().mkpath(outside + QStringLiteral("/inner"));
             makeFile(outside + QStringLiteral("/inner/file"), 3);
             QFile::link(outside, root + QStringLiteral("/folder"));
         },
         outside + QStringLiteral("/inner/file")},
        {"a file replaced by another of the same name", [&] {
             // Later than the file system's clock tick, as any replacement
             // after a scan the user looked at is: the birth times differ.
             QThread::msleep(20);
             QFile::remove(root + QStringLiteral("/folder/inner/file"));
             makeFile(root + QStringLiteral("/folder/inner/file"), 3);
         },
         root + QStringLiteral("/folder/inner/file")},
        {"the scanned folder replaced by a link", [&] {
             QDir(root).removeRecursively();
             QFile::link(outside, root);
         },
         outside + QStringLiteral("/precious")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away a link that a case left at root, and fails harmlessly on a real folder. It
        // has to come before removeRecursively(), which is meant for a real folder at root and not
        // for what a link points to.
        QFile::remove(root);
        QDir(root).removeRecursively();
        makeFile(root + QStringLiteral("/folder/inner/file"), 3);
        makeFile(root + QStringLiteral("/folder/inner/other"), 1);
        FileTree scanned = scanFolder(root);
        FileNodeList& roots = scanned.roots();
        Controller controller;
        RecordingDelegate delegate;
        delegate.follow(controller);
        controller.eumeAllRootFileNodeWithRootArr(&scanned, QStringLiteral("/nonexistent"));
        FileNode* folder = roots.first();
        // Both folders are opened before the unticking, because a collapsed folder does not pass a
        // change on to its children and other would keep its tick.
        controller.expandNode(folder, true);
        controller.expandNode(child(folder->children(), "inner"), true);
        // Only one file deep inside is ticked, so its folders are steps on the way.
        controller.changeSelectWithNode(folder, 0);
        controller.toggleNode(child(child(folder->children(), "inner")->children(), "file"));
        // After the scan and the ticking, before the run: the controller still works from what was
        // scanned.
        c.swap();
        runRemoval(controller, roots, Controller::Removal::Delete);
        EXPECT_TRUE(QFileInfo::exists(c.stays)) << c.stays.toStdString();
        EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/precious")));
        // An ASSERT, as first() below needs an entry. One entry is expected, since one file was
        // ticked.
        ASSERT_EQ(delegate.reasons.size(), 1);
        EXPECT_FALSE(delegate.reasons.first().second.isEmpty());
    }
}

// Depth is the point: scan and deletion must both get to the bottom of 30,000 nested folders and
// back without using up descriptors or failing an item.
TEST(SelectionTest, ATreeThirtyThousandLevelsDeepIsScannedAndDeletedWithFewDescriptors)
{
    Sandbox sandbox;
    const QString root = sandbox.path(QStringLiteral("dl"));
    QDir().mkpath(root);
    TreeFixtures::makeDeepTree(root, QStringLiteral("deep"), 30'000, 4321);
    makeFile(root + QStringLiteral("/beside"), 10);
    // A walk holding a descriptor per level would run out long before the bottom.
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    // Copies the hard limit along and lowers only the soft one, which a process may raise again up
    // to the hard limit without privileges.
    rlimit few = saved;
    few.rlim_cur = 256;
    ::setrlimit(RLIMIT_NOFILE, &few);
    FileTree scanned = scanFolder(root);
    FileNodeList& roots = scanned.roots();
    // Largest first again: deep with 4321 bytes comes before beside with 10.
    ASSERT_EQ(roots.size(), 2);
    EXPECT_EQ(roots.first()->nativeName(), "deep");
    EXPECT_EQ(roots.first()->size, 4321u);
    Controller controller;
    RecordingDelegate delegate;
    delegate.follow(controller);
    // The limit is still 256 here, so it covers the deletion as well as the scan.
    runRemoval(controller, roots, Controller::Removal::Delete);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(delegate.failed, 0);
    EXPECT_TRUE(roots.isEmpty());
    EXPECT_TRUE(QDir(root).isEmpty());
}

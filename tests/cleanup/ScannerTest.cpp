/*
 * Tests the scan from its node storage up to whole runs over real folders. The first tests drive
 * FileNodeList, FileTree and FileNodeOrder directly with nodes that have no file behind them. The
 * scanner tests build files in a Sandbox, start an EumeRoot on a FileTree, wait for its finished
 * signal and compare the tree with sizes added up while the files were made. In these tests the
 * tree is declared before the scan that fills it, so it is destroyed after it. The last tests ask
 * FolderHandle and SystemFolder about mount points and about paths that must not be cleaned.
 */
#include "ScanFixture.h"

#include "cleanup/EumeRoot.h"
#include "cleanup/FileNodeList.h"
#include "cleanup/FileNodeOrder.h"
#include "cleanup/FileTree.h"
#include "cleanup/NodeTreeOperator.h"
#include "cleanup/SystemFolder.h"
#include "fs/FolderHandle.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Names in the order the file system lists them.
QList<QByteArray> listing(const QString& folder)
{
    QList<QByteArray> names;
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    while (const dirent* entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        // The folder itself and its parent are listed too, but the scan makes no nodes for them,
        // so they would spoil a comparison.
        if (name != "." && name != "..")
            names << name;
    }
    closedir(dir);
    return names;
}

// Counts the scan's ends.
class EndCounter {
public:
    void follow(EumeRoot& scan)
    {
        // The lambda keeps this, so the counter has to outlive the scan; the tests declare it
        // before the scan for that reason.
        QObject::connect(&scan, &EumeRoot::scanEnded, [this] { ++ends; });
    }
    int ends = 0;
};

// Makes a node that no list holds yet: it has no father and is not among the tree's roots, so the
// test decides where it goes. No file is touched, and the size is set by hand because makeNode
// takes none.
FileNode* sized(FileTree& tree, const char* name, quint64 size)
{
    FileNode* node = tree.makeNode(QByteArray("/x/") + name, name, false, nullptr);
    node->size = size;
    return node;
}

} // namespace

TEST(FileNodeListTest, EditsMatchAPlainVectorThroughEveryGrowth)
{
    // The list moves its pointers by hand; a vector is the reference.
    FileTree tree;
    // Eight nodes for thousands of steps put the same pointer in the list many times over.
    // removeOne must then take out only the first occurrence, as find and erase do on the vector.
    QList<FileNode*> pool;
    for (int i = 0; i < 8; ++i)
        pool << sized(tree, "n", quint64(i));
    auto* random = QRandomGenerator::global();
    FileNodeList list;
    std::vector<FileNode*> expected;
    for (int step = 0; step < 3000; ++step) {
        FileNode* node = pool.at(random->bounded(int(pool.size())));
        switch (random->bounded(5)) {
        case 0:
            list.append(node);
            expected.push_back(node);
            break;
        case 1: {
            // bounded leaves out its upper limit, so the added 1 lets the position equal the size,
            // which inserts at the end. It also keeps the limit at 1 when the list is empty.
            const int at = random->bounded(int(expected.size()) + 1);
            list.insert(at, node);
            expected.insert(expected.begin() + at, node);
            break;
        }
        case 2: {
            const auto found = std::find(expected.begin(), expected.end(), node);
            // The removal happens inside the assertion, which evaluates its arguments once. The
            // result must be false when the node is not in the list.
            ASSERT_EQ(list.removeOne(node), found != expected.end());
            if (found != expected.end())
                expected.erase(found);
            break;
        }
        case 3: {
            // A copy is its own: editing it leaves the list as it was.
            FileNodeList copy = list;
            // Appending the original doubles the copy and makes it grow; the comparison after the
            // switch then shows that the original kept its content.
            copy.append(list);
            ASSERT_EQ(copy.size(), 2 * list.size());
            break;
        }
        default:
            // One step in five comes here and one in fifty of those clears, so about one step in
            // 250. Between clears the list has time to grow, since two of the cases add a node and
            // one removes at most one.
            if (random->bounded(50) == 0) {
                list.clear();
                expected.clear();
            }
        }
        // With both ends given, std::equal also fails when the lengths differ, so a lost or
        // surplus pointer shows at the step that caused it.
        ASSERT_TRUE(std::equal(list.begin(), list.end(), expected.begin(), expected.end()));
    }
}

TEST(FileTreeTest, NodesKeepTheirNameFatherAndScanAcrossChunksAndTheirReuse)
{
    // Two trees made in turns, so their chunks interleave; names of every
    // length a file system allows, with bytes that are not UTF-8.
    struct Made {
        FileNode* node;
        QByteArray name;
        FileNode* father;
        // Compared by address only: every node below a root must lead to the same origin as the
        // root itself.
        const ScanOrigin* scan;
    };
    // Adds one root with a chain of folders below it. Each new node goes into the current folder,
    // and every 97th becomes the current folder for those after it, so the tree gets deeper as it
    // grows.
    auto grow = [](FileTree& tree, const QByteArray& top, int count, std::vector<Made>& made) {
        FileNode* root = tree.makeNode("/" + top, top, true, nullptr);
        tree.roots() << root;
        const ScanOrigin* scan = root->keeper().get();
        made.push_back({root, top, nullptr, scan});
        FileNode* folder = root;
        for (int i = 0; i < count; ++i) {
            // The filler is 0 to 254 bytes long, with values from 0x80 to 0xfe, so it never
            // contains a slash or a zero byte. For i = 300 it is 45 bytes of 0xae, followed by
            // "300", which keeps the names within one root distinct.
            const QByteArray name = top + QByteArray(i % 255, char(0x80 + i % 127)) + QByteArray::number(i);
            const bool isFolder = i % 97 == 0;
            // Only the root is given a path. A node below it gets an empty one, so nativePath has
            // to be put together from the names up the chain of fathers.
            FileNode* node = tree.makeNode({}, name, isFolder, folder);
            folder->mutableChildren() << node;
            made.push_back({node, name, folder, scan});
            if (isFolder)
                folder = node;
        }
    };
    auto check = [](const std::vector<Made>& made) {
        for (const Made& m : made) {
            ASSERT_EQ(m.node->nativeName(), m.name);
            // strlen stops at the first zero byte, so equal lengths show that the name ends right
            // after its last byte and does not run on into what is stored next to it.
            ASSERT_EQ(std::strlen(m.node->terminatedName()), size_t(m.name.size()));
            ASSERT_EQ(m.node->father(), m.father);
            ASSERT_EQ(m.node->keeper().get(), m.scan);
            if (m.father) {
                ASSERT_TRUE(m.father->children().contains(m.node));
            }
            if (!m.node->isDirectory()) {
                ASSERT_TRUE(m.node->children().isEmpty());
            }
        }
    };
    constexpr int kEach = 6000;
    FileTree first;
    FileTree second;
    std::vector<Made> madeFirst;
    std::vector<Made> madeSecond;
    for (int round = 0; round < 3; ++round) {
        grow(first, "a" + QByteArray::number(round), kEach, madeFirst);
        grow(second, "b" + QByteArray::number(round), kEach, madeSecond);
    }
    check(madeFirst);
    check(madeSecond);
    // One slash stands before the root, one before the last node and one before each folder
    // between them. Those folders have the indexes 0, 97 and so on up to 5917, which makes 62, so
    // 64 slashes are expected.
    EXPECT_EQ(madeSecond.back().node->nativePath().count('/'), 1 + 1 + (kEach - 1) / 97 + 1);

    // The chunks the first tree gives back go to a third; the second keeps
    // every node as it was.
    first.clear();
    FileTree third;
    std::vector<Made> madeThird;
    // The third tree makes 18,001 nodes where the first held 18,003, enough to write over much of
    // what was given back. madeFirst is not checked again, because its pointers are no longer
    // valid after the clear.
    grow(third, "c", 3 * kEach, madeThird);
    check(madeSecond);
    check(madeThird);
}

TEST(FileNodeOrderTest, BatchedInsertionAndResizeKeepTheOneByOneOrder)
{
    // Many equal sizes, so the tie rule (a new node before older equal ones) shows.
    auto* random = QRandomGenerator::global();
    for (int round = 0; round < 20; ++round) {
        FileTree tree;
        FileNodeList existing;
        for (int i = 0; i < 30; ++i)
            FileNodeOrder::insert(existing, sized(tree, "old", random->bounded(6)));
        FileNodeList fresh;
        for (int i = 0; i < 25; ++i)
            fresh << sized(tree, "new", random->bounded(6));

        // The copy is the reference: nodes go in one at a time, in the order of fresh, so the last
        // of several equal ones ends up first.
        FileNodeList oneByOne = existing;
        for (const auto& node : fresh)
            FileNodeOrder::insert(oneByOne, node);
        FileNodeList merged = existing;
        // The merge must give the same pointers in the same places, not merely a sorted list. If
        // fresh holds two nodes of size 3, the second comes before the first, and both come before
        // the older nodes of size 3.
        FileNodeOrder::insertAll(merged, fresh);
        ASSERT_TRUE(merged == oneByOne);

        for (int i = 0; i < 40; ++i) {
            FileNode* node = merged.at(random->bounded(int(merged.size())));
            // New sizes run from 0 to 7 while the nodes began with 0 to 5, so a node can move
            // either way, pass both ends or keep its size. Only order and count are checked here,
            // not the place among equals.
            FileNodeOrder::resize(merged, node, random->bounded(8));
            ASSERT_TRUE(ordered(merged));
            ASSERT_EQ(merged.size(), oneByOne.size());
        }
    }
}

TEST(ScannerTest, EqualSizesPutTheLaterFoundFirstAndEmptyFoldersStayZero)
{
    Sandbox sandbox;
    const QString root = sandbox.path(QStringLiteral("scan"));
    makeFile(root + QStringLiteral("/five"), 5);
    makeFile(root + QStringLiteral("/ten-a"), 10);
    makeFile(root + QStringLiteral("/ten-b"), 10);
    QDir().mkpath(root + QStringLiteral("/empty"));

    const FileTree scanned = scanFolder(root);
    const FileNodeList& roots = scanned.roots();
    QList<QByteArray> tens;
    // Which of the two equal files is found first depends on the file system, so the expected
    // order is read from the folder instead of being written down. This relies on the folder
    // staying unchanged since the scan.
    for (const QByteArray& name : listing(root)) {
        if (name.startsWith("ten"))
            tens << name;
    }
    // The roots are the entries of the scanned folder; the folder itself gets no node.
    ASSERT_EQ(roots.size(), 4);
    EXPECT_EQ(roots.at(0)->nativeName(), tens.at(1));
    EXPECT_EQ(roots.at(1)->nativeName(), tens.at(0));
    EXPECT_EQ(roots.at(2)->nativeName(), "five");
    EXPECT_EQ(roots.at(3)->nativeName(), "empty");
    EXPECT_EQ(roots.at(3)->size, 0u);
    EXPECT_TRUE(roots.at(3)->isDirectory());
    EXPECT_EQ(roots.at(0)->path(), root + QLatin1Char('/') + QString::fromLatin1(tens.at(1)));
}

TEST(ScannerTest, TheTreeGrowsLiveLargestFirstAtEveryStep)
{
    Sandbox sandbox;
    const QString root = sandbox.path(QStringLiteral("scan"));
    makeFile(root + QStringLiteral("/small"), 50);
    quint64 total = 0;
    for (int i = 0; i < 100; ++i) {
        // The sizes run from 10 to 109 and add up to 5950; the deep file brings the total to 5957,
        // far above the 50 of the small file, so big has to move past it while the scan runs.
        makeFile(root + QStringLiteral("/big/f%1").arg(i), 10 + i);
        total += 10 + i;
    }
    makeFile(root + QStringLiteral("/big/inner/deep"), 7);
    total += 7;

    FileTree tree;
    FileNodeList& roots = tree.roots();
    EumeRoot scan(0ms); // every change on its own
    QList<quint64> bigSizes;
    bool alwaysOrdered = true;
    // Runs at each change and only records what it sees. One disordered moment leaves the flag
    // false for good, even if the list is in order again by the end.
    QObject::connect(&scan, &EumeRoot::treeChanged, [&] {
        alwaysOrdered = alwaysOrdered && ordered(roots);
        if (FileNode* big = child(roots, "big"))
            bigSizes << big->size;
    });
    QSignalSpy finished(&scan, &EumeRoot::finished);
    scan.eumeAllRootFileNodeWithRootArr(&tree, QFile::encodeName(root));
    ASSERT_TRUE(finished.wait(30'000));

    EXPECT_TRUE(alwaysOrdered);
    ASSERT_FALSE(bigSizes.isEmpty());
    EXPECT_EQ(bigSizes.first(), 0u); // shown before anything inside is read
    // Equal neighbours are allowed, as a change elsewhere in the tree leaves this size alone; it
    // must never shrink.
    EXPECT_TRUE(std::is_sorted(bigSizes.begin(), bigSizes.end()));
    // Guards the checks above: if the whole tree came in a few large steps, they would pass
    // without having seen it grow.
    EXPECT_GT(bigSizes.size(), 50);
    EXPECT_EQ(roots.first()->nativeName(), "big");
    EXPECT_EQ(roots.first()->size, total);
    // The hundred files and the folder inner; the file deep belongs to inner and is not counted
    // here.
    EXPECT_EQ(roots.first()->children().size(), 101);
    EXPECT_EQ(child(roots.first()->children(), "inner")->size, 7u);
}

// A list long enough that new nodes wait to be merged in: none may go
// missing, folders among them keep the sizes they grew to while waiting,
// and the list ends largest first.
TEST(ScannerTest, ALongListLosesNothingWhileItsNewNodesWait)
{
    Sandbox sandbox;
    const QString big = sandbox.path(QStringLiteral("scan/big"));
    QDir().mkpath(big);
    constexpr int kFiles = 60'000;
    const int folder = ::open(QFile::encodeName(big).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    quint64 total = 0;
    for (int i = 0; i < kFiles; ++i) {
        // Opening relative to the folder's descriptor spares a walk along the whole path for each
        // of the 60,000 files.
        const int fd = ::openat(folder, ("f" + QByteArray::number(i)).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        // Sets the length without writing any data. The sizes repeat from 0 to 996, so the long
        // list has about sixty nodes of each size.
        ASSERT_EQ(ftruncate(fd, i % 997), 0);
        ::close(fd);
        total += i % 997;
    }
    ::close(folder);
    QHash<QByteArray, quint64> folderSizes;
    for (int d = 0; d < 20; ++d) {
        const QByteArray name = "sub" + QByteArray::number(d);
        for (int f = 0; f < 5; ++f)
            makeFile(big + QStringLiteral("/%1/inner/f%2").arg(QString::fromLatin1(name)).arg(f), 100 * d + f);
        // Five files of 100 * d + f bytes come to 500 * d + 10. For d = 3 they are 300 to 304
        // bytes, 1510 together.
        folderSizes.insert(name, 500 * d + 10);
        total += 500 * d + 10;
    }

    // As the window shows it, and as the command line, which orders once at the end.
    for (const bool orderedOnlyAtEnd : {false, true}) {
        SCOPED_TRACE(orderedOnlyAtEnd);
        FileTree tree;
        FileNodeList& roots = tree.roots();
        EumeRoot scan(1ms);
        scan.setOrderedOnlyAtEnd(orderedOnlyAtEnd);
        QSignalSpy finished(&scan, &EumeRoot::finished);
        scan.eumeAllRootFileNodeWithRootArr(&tree, QFile::encodeName(sandbox.path(QStringLiteral("scan"))));
        ASSERT_TRUE(finished.wait(60'000));
        // The scan starts one level above big, so big is the only root and the long list is its
        // children, not the roots.
        ASSERT_EQ(roots.size(), 1);
        const FileNode& listed = *roots.first();
        EXPECT_EQ(listed.size, total);
        EXPECT_EQ(listed.children().size(), kFiles + 20);
        EXPECT_TRUE(ordered(roots));
        // The count alone would miss one node listed twice while another is lost; the set of names
        // shows both.
        QSet<QByteArray> names;
        for (const auto& node : listed.children())
            names.insert(node->nativeName());
        EXPECT_EQ(names.size(), kFiles + 20);
        for (auto it = folderSizes.cbegin(); it != folderSizes.cend(); ++it) {
            const FileNode* sub = child(listed.children(), it.key());
            ASSERT_TRUE(sub) << it.key().constData();
            EXPECT_EQ(sub->size, it.value()) << it.key().constData();
            // The order is checked in the subfolders as well, since they grew while their own
            // nodes could still be waiting.
            EXPECT_TRUE(ordered(sub->children()));
        }
    }
}

TEST(ScannerTest, AFileOrAnEmptyFolderEndsWithoutTheEndNotice)
{
    struct Case {
        const char* what;
        bool file;
        int nodes;
    };
    // Both cases have no first-level entries to work through: a file is itself the only root, and
    // an empty folder gives none.
    for (const Case& c : {Case{"file", true, 1}, Case{"empty folder", false, 0}}) {
        SCOPED_TRACE(c.what);
        Sandbox sandbox;
        const QString path = c.file ? makeFile(sandbox.path(QStringLiteral("one.iso")), 1234) : sandbox.path(QStringLiteral("empty"));
        QDir().mkpath(sandbox.path(QStringLiteral("empty")));

        FileTree tree;
        FileNodeList& roots = tree.roots();
        EndCounter delegate;
        EumeRoot scan;
        delegate.follow(scan);
        QSignalSpy finished(&scan, &EumeRoot::finished);
        scan.eumeAllRootFileNodeWithRootArr(&tree, QFile::encodeName(path));
        // finished comes in these cases too, so it is the signal to wait for; scanEnded would
        // never arrive.
        ASSERT_TRUE(finished.wait(10'000));
        EXPECT_EQ(delegate.ends, 0);
        // Progress never starts here, so it reads -1 after the end and not 100.
        EXPECT_EQ(scan.getProgress(), -1.0f);
        ASSERT_EQ(roots.size(), c.nodes);
        if (c.file) {
            EXPECT_EQ(roots.first()->size, 1234u);
            EXPECT_EQ(roots.first()->path(), path);
            EXPECT_FALSE(roots.first()->isDirectory());
        }
    }
}

TEST(ScannerTest, ManyFirstLevelFoldersAreEachWalkedOnceWhicheverThreadTakesThem)
{
    // Enough folders, files between them and nesting that helper threads
    // (where there are cores) and the scan's own thread share the work,
    // and enough first-level files that they are shared out too.
    Sandbox sandbox;
    const QString root = sandbox.path(QStringLiteral("scan"));
    constexpr int kLooseFiles = 10'000;
    QDir().mkpath(root);
    const int rootFd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(rootFd, 0);
    for (int i = 0; i < kLooseFiles; ++i) {
        const int fd = ::openat(rootFd, ("loose" + QByteArray::number(i)).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        // The length of each loose file is its number, so the expected size can later be read from
        // the name: loose123 holds 123 bytes.
        ASSERT_EQ(ftruncate(fd, i), 0);
        ::close(fd);
    }
    ::close(rootFd);
    QHash<QByteArray, quint64> folderSizes;
    for (int d = 0; d < 40; ++d) {
        const QString folder = root + QStringLiteral("/d%1").arg(d);
        quint64 size = 0;
        for (int f = 0; f < 25; ++f) {
            // The remainder spreads the 25 files over three subfolders, so each size has to come
            // up through two levels. For d = 2 the files hold 15 to 39 bytes, 675 in all.
            makeFile(folder + QStringLiteral("/sub%1/f%2").arg(f % 3).arg(f), 1 + d * 7 + f);
            size += 1 + d * 7 + f;
        }
        folderSizes.insert(QFile::encodeName(QStringLiteral("d%1").arg(d)), size);
        makeFile(root + QStringLiteral("/file%1").arg(d), 50 + d);
    }

    EndCounter delegate;
    FileTree tree;
    FileNodeList& roots = tree.roots();
    EumeRoot scan(1ms);
    delegate.follow(scan);
    QSignalSpy finished(&scan, &EumeRoot::finished);
    scan.eumeAllRootFileNodeWithRootArr(&tree, QFile::encodeName(root));
    ASSERT_TRUE(finished.wait(30'000));

    // However many threads took part, the end is told once.
    EXPECT_EQ(delegate.ends, 1);
    EXPECT_FLOAT_EQ(scan.getProgress(), 100.0f);
    // The 80 are the forty folders and the forty files made beside them.
    ASSERT_EQ(roots.size(), 80 + kLooseFiles);
    EXPECT_TRUE(ordered(roots));
    QSet<QByteArray> loose;
    for (const auto& node : roots) {
        if (!node->nativeName().startsWith("loose"))
            continue;
        loose.insert(node->nativeName());
        // Leaving out the five letters of "loose" gives the number, which is also the file's
        // length. A node that got the size of another file would fail here.
        EXPECT_EQ(node->size, node->nativeName().mid(5).toULongLong()) << node->nativeName().constData();
        EXPECT_EQ(node->path(), root + QLatin1Char('/') + QString::fromLatin1(node->nativeName()));
        EXPECT_TRUE(node->identity().known());
    }
    // Together with the number of roots this shows that no loose file was taken twice or left out.
    EXPECT_EQ(loose.size(), kLooseFiles);
    for (auto it = folderSizes.cbegin(); it != folderSizes.cend(); ++it) {
        FileNode* folder = child(roots, it.key());
        ASSERT_NE(folder, nullptr) << it.key().constData();
        // A folder walked twice would show a doubled size, and one left out would show 0.
        EXPECT_EQ(folder->size, it.value()) << it.key().constData();
        EXPECT_EQ(folder->children().size(), 3) << it.key().constData();
        EXPECT_EQ(folder->path(), root + QLatin1Char('/') + QString::fromLatin1(it.key()));
    }
}

TEST(ScannerTest, ProgressCountsFirstLevelEntriesAndEndsWithTheNotice)
{
    Sandbox sandbox;
    const QString root = sandbox.path(QStringLiteral("scan"));
    for (int i = 0; i < 4; ++i)
        makeFile(root + QStringLiteral("/d%1/f").arg(i), 3);

    FileTree tree;
    EndCounter delegate;
    EumeRoot scan(0ms);
    delegate.follow(scan);
    QList<float> seen;
    QObject::connect(&scan, &EumeRoot::treeChanged, [&] {
        // The tree changes more often than the progress does, so a reading is kept only when it
        // differs from the last one.
        if (seen.isEmpty() || seen.last() != scan.getProgress())
            seen << scan.getProgress();
    });
    QSignalSpy finished(&scan, &EumeRoot::finished);
    scan.eumeAllRootFileNodeWithRootArr(&tree, QFile::encodeName(root));
    ASSERT_TRUE(finished.wait(10'000));
    // Readings of -1, the value that stands for no progress, are left out; the rest must match
    // exactly. With four first-level folders each is worth 100 / 4 = 25, and such values compare
    // exactly as floats.
    seen.removeAll(-1.0f);
    EXPECT_EQ(seen, (QList<float>{0, 25, 50, 75, 100}));
    EXPECT_EQ(delegate.ends, 1);
}

TEST(ScannerTest, PauseHoldsResumeGoesOnAndStopEndsEvenWhilePaused)
{
    Sandbox sandbox;
    const QString root = sandbox.path(QStringLiteral("scan"));
    for (int i = 0; i < 4; ++i)
        makeFile(root + QStringLiteral("/f%1").arg(i), i + 1);

    {
        // Paused before it starts: the scan lists the folder, then holds
        // before its first entry.
        FileTree tree;
        FileNodeList& roots = tree.roots();
        EumeRoot scan(0ms);
        // pauseScan switches between pausing and going on: this call pauses, and the second one
        // below lets the same scan continue.
        scan.pauseScan();
        QSignalSpy finished(&scan, &EumeRoot::finished);
        scan.eumeAllRootFileNodeWithRootArr(&tree, QFile::encodeName(root));
        // The wait keeps the event loop running, so an entry that slipped past the pause would
        // have time to reach the tree.
        QTest::qWait(300);
        // The entries are already counted while none is worked on, which shows that the hold comes
        // between the listing and the first entry.
        EXPECT_EQ(scan.allFileCount(), 4);
        EXPECT_EQ(scan.eumeFileCount(), 0);
        EXPECT_TRUE(roots.isEmpty());
        // Another scan's pause is its own.
        FileTree otherTree;
        FileNodeList& otherRoots = otherTree.roots();
        EumeRoot other(0ms);
        QSignalSpy otherFinished(&other, &EumeRoot::finished);
        other.eumeAllRootFileNodeWithRootArr(&otherTree, QFile::encodeName(root));
        ASSERT_TRUE(otherFinished.wait(10'000));
        EXPECT_EQ(otherRoots.size(), 4);
        EXPECT_TRUE(roots.isEmpty());
        scan.pauseScan();
        ASSERT_TRUE(finished.wait(10'000));
        EXPECT_EQ(roots.size(), 4);
        EXPECT_FALSE(scan.isPauseScan());
    }
    {
        FileTree tree;
        FileNodeList& roots = tree.roots();
        // Held by pointer so that the test can destroy the scan while the tree and the spy are
        // still there to be looked at.
        auto scan = std::make_unique<EumeRoot>(0ms);
        scan->pauseScan();
        QSignalSpy finished(scan.get(), &EumeRoot::finished);
        scan->eumeAllRootFileNodeWithRootArr(&tree, QFile::encodeName(root));
        QTest::qWait(100);
        scan->stopScan();
        // Still paused, the stopped scan's thread ends anyway and nothing
        // more reaches the tree.
        EXPECT_TRUE(scan->isPauseScan());
        // Destroying the scan has to come back although the pause was never lifted; if the stop
        // did not reach a paused thread, the test would hang here.
        scan.reset();
        // Delivers what is still queued for this thread, so that a late handover would show in the
        // checks below.
        QCoreApplication::processEvents();
        EXPECT_TRUE(roots.isEmpty());
        EXPECT_EQ(finished.size(), 0);
    }
}

TEST(ScannerTest, AHostileTreeIsWalkedWithoutFollowingLinks)
{
    Sandbox sandbox;
    const QString root = sandbox.path(QStringLiteral("scan"));
    const QString outside = sandbox.path(QStringLiteral("outside"));
    makeFile(outside + QStringLiteral("/huge"), 0);
    // 16 GiB in length without the data being written. If the link to this folder were followed,
    // its size would push sparse.img, with 1 GiB, from the first place.
    ASSERT_EQ(truncate(QFile::encodeName(outside + QStringLiteral("/huge")).constData(), 1LL << 34), 0);

    makeFile(root + QStringLiteral("/loop/file"), 10);
    // The link leads back to the scanned folder, so a walk that followed it would go round in
    // circles.
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), root + QStringLiteral("/loop/up")));
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/outside-link")));
    makeFile(root + QStringLiteral("/odd/with space"), 1);
    makeFile(root + QStringLiteral("/odd/it's \"quoted\""), 2);
    makeFile(root + QStringLiteral("/odd/new\nline"), 3);
    // Put together as bytes, because 0xff and 0xfe are not valid UTF-8 and the test needs them
    // unchanged in the name.
    const QByteArray invalid = QFile::encodeName(root) + "/odd/bad-\xff\xfe";
    ASSERT_GE(::open(invalid.constData(), O_CREAT | O_WRONLY, 0644), 0);
    ASSERT_EQ(truncate(invalid.constData(), 4), 0);
    const QString sparse = makeFile(root + QStringLiteral("/sparse.img"), 0);
    ASSERT_EQ(truncate(QFile::encodeName(sparse).constData(), 1LL << 30), 0);
    makeFile(root + QStringLiteral("/hard/a"), 100);
    // A second name for the same file, not a copy: a and b share one inode of 100 bytes.
    ASSERT_EQ(link(QFile::encodeName(root + QStringLiteral("/hard/a")).constData(), QFile::encodeName(root + QStringLiteral("/hard/b")).constData()), 0);
    makeFile(root + QStringLiteral("/locked/inside"), 500);
    // Without permissions the folder can still be seen from its parent, but an ordinary user can
    // neither list nor enter it.
    chmod(QFile::encodeName(root + QStringLiteral("/locked")).constData(), 0);

    const FileTree scanned = scanFolder(root);
    const FileNodeList& roots = scanned.roots();
    // Given back before the results are checked, since a failed ASSERT leaves the test at once and
    // the folder could then not be emptied.
    chmod(QFile::encodeName(root + QStringLiteral("/locked")).constData(), 0755);

    ASSERT_TRUE(ordered(roots));
    EXPECT_EQ(roots.first()->nativeName(), "sparse.img"); // its logical length
    EXPECT_EQ(roots.first()->size, 1ull << 30);

    FileNode* loop = child(roots, "loop");
    ASSERT_TRUE(loop);
    FileNode* up = child(loop->children(), "up");
    ASSERT_TRUE(up);
    EXPECT_FALSE(up->isDirectory());
    EXPECT_EQ(loop->size, 10u + 2u); // the file and the link's own two bytes

    FileNode* outsideLink = child(roots, "outside-link");
    ASSERT_TRUE(outsideLink);
    EXPECT_FALSE(outsideLink->isDirectory());
    // A link's own size is the length of the path it holds, here the full path of the outside
    // folder in bytes.
    EXPECT_EQ(outsideLink->size, quint64(QFile::encodeName(outside).size()));

    FileNode* odd = child(roots, "odd");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->size, 1u + 2u + 3u + 4u);
    FileNode* bad = child(odd->children(), "bad-\xff\xfe");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->nativePath(), invalid); // the bytes survive for removal
    EXPECT_TRUE(child(odd->children(), "new\nline"));

    // Each name counts what it holds, as the listing shows it.
    EXPECT_EQ(child(roots, "hard")->size, 200u);

    FileNode* locked = child(roots, "locked");
    ASSERT_TRUE(locked);
    EXPECT_TRUE(locked->isDirectory());
    if (geteuid() != 0) { // the superuser reads it anyway
        // A folder that cannot be read stays in the tree as a folder of size 0, so its 500 bytes
        // are not counted and the scan still finishes.
        EXPECT_EQ(locked->size, 0u);
    }
}

TEST(ScannerTest, PseudoFileSystemsAreMountPointsAndNotEntered)
{
    struct stat root {};
    ASSERT_EQ(stat("/", &root), 0);
    const int rootFd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(rootFd, 0);
    for (const char* name : {"proc", "sys"}) {
        SCOPED_TRACE(name);
        struct stat st {};
        // Skips a name that does not exist or lies on the same device as the root, as where
        // nothing is mounted there; the expectation would not hold for it.
        if (fstatat(rootFd, name, &st, 0) != 0 || st.st_dev == root.st_dev)
            continue;
        EXPECT_TRUE(FolderHandle::isMountPoint(rootFd, name));
    }
    close(rootFd);
}

TEST(SystemFolderTest, TheHomeOrAFolderAboveItOrAProtectedOneIsNotCleaned)
{
    Sandbox sandbox;
    const QString home = QDir::homePath();
    QDir().mkpath(home + QStringLiteral("/Downloads"));
    QDir().mkpath(home + QStringLiteral("/Desktop"));
    QDir().mkpath(home + QStringLiteral("/stuff/old"));
    // A link with another name but the same target: comparing the path's text alone would let the
    // home through.
    QFile::link(home, home + QStringLiteral("/homeward"));
    struct Case {
        const char* what;
        QString folder;
        bool refused;
    };
    // Downloads is accepted here although the next test finds its path protected, so being a
    // protected path is not by itself a reason to refuse cleaning.
    const QList<Case> cases{
        {"the root", QStringLiteral("/"), true},
        {"the home", home, true},
        {"the home with a slash", home + QStringLiteral("/"), true},
        {"above the home", QFileInfo(home).path(), true},
        {"a link to the home", home + QStringLiteral("/homeward"), true},
        {"a protected folder", home + QStringLiteral("/Desktop"), true},
        {"a system folder", QStringLiteral("/usr"), true},
        {"the usual Downloads", home + QStringLiteral("/Downloads"), false},
        {"a folder of one's own", home + QStringLiteral("/stuff/old"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty answer means the folder may be cleaned; otherwise the text gives the reason and
        // has to name the folder just as it was passed, with its closing slash or the link's name.
        const QString why = SystemFolder::whyNotToClean(c.folder);
        EXPECT_EQ(!why.isEmpty(), c.refused) << why.toStdString();
        if (c.refused) {
            EXPECT_TRUE(why.contains(c.folder)) << why.toStdString();
        }
    }
}

TEST(SystemFolderTest, OnlyTheExactPathIsProtected)
{
    Sandbox sandbox;
    const QString home = QDir::homePath();
    struct Case {
        QString path;
        bool isProtected;
    };
    // The match is on the exact text: a closing slash, other letter case or a path further down is
    // not protected. whyNotToClean is wider, as it also refuses the home with a slash.
    const QList<Case> cases{
        {QStringLiteral("/usr"), true},
        {QStringLiteral("/usr/"), false},
        {QStringLiteral("/USR"), false},
        {QStringLiteral("/usr/share"), false},
        {home, true},
        {home + QStringLiteral("/Downloads"), true},
        {home + QStringLiteral("/Downloads/film.mkv"), false},
        {QStringLiteral("/"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(SystemFolder::isSystemFileWithFilePath(c.path), c.isProtected);
        FileTree tree;
        // The node is named "x" in each case, so the answer has to come from the path it was given
        // and not from its name.
        EXPECT_EQ(tree.makeNode(QFile::encodeName(c.path), "x", true, nullptr)->isSystemFile(), c.isProtected);
    }
    // The result follows the keys and not the order written here, so "0" puts /a first. The
    // leading ~ is replaced by the home passed as second argument, which turns ~/b into /h/b.
    EXPECT_EQ(SystemFolder::pathsFromDictionary({{QStringLiteral("1"), QStringLiteral("~/b")}, {QStringLiteral("0"), QStringLiteral("/a")}},
                                                QStringLiteral("/h")),
              (QStringList{QStringLiteral("/a"), QStringLiteral("/h/b")}));
}

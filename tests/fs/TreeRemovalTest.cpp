/*
 * Checks the tree walk, the measuring and removal built on it, and the folder handles against real
 * files in temporary folders. A test writes a small tree, opens its parent through Folder and
 * passes that descriptor with an entry's name to TreeRemoval or, for the bare walk, its own
 * descriptor to walkTree with a Recorder. The figures that come back are compared with sums worked
 * out from the files written, and present() then looks at the disk itself. The mount test goes
 * through the probe program instead, because the mount has to happen in a namespace of its own.
 */
#include "fs/FolderHandle.h"
#include "fs/TreeRemoval.h"
#include "fs/TreeWalk.h"
#include "support/TreeFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Makes the missing parent folders too, so one call can build a whole branch. A failed ASSERT
// returns from this helper alone: the test is marked failed but its next lines still run.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Uses lstat so that a link counts as present by itself, even when its target is gone; stat would
// answer for the target.
bool present(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// A descriptor that closes itself.
struct Folder {
    // The descriptor is negative when the path can't be opened or passes through a link. The tests
    // read that value, so a failed open is not reported here.
    explicit Folder(const QString& path) : fd(FolderHandle::openNoLinks(QFile::encodeName(path).toStdString())) {}
    ~Folder()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int fd;
};

// The paths passed in are absolute, so AT_FDCWD has no effect on where the lookup starts. An entry
// that can't be identified leaves the identity as it was constructed.
FileIdentity identityOf(const QString& path)
{
    FileIdentity identity;
    FolderHandle::identifyEntry(AT_FDCWD, QFile::encodeName(path).constData(), identity);
    return identity;
}

// Only a few descriptors for the test's length: a walk that keeps one per
// level runs out long before the bottom of a deep tree.
struct FewDescriptors {
    FewDescriptors()
    {
        ::getrlimit(RLIMIT_NOFILE, &saved);
        rlimit low = saved;
        // Lowers the soft limit and leaves the hard one, so the destructor may raise it again
        // without privileges.
        low.rlim_cur = 256;
        ::setrlimit(RLIMIT_NOFILE, &low);
    }
    ~FewDescriptors() { ::setrlimit(RLIMIT_NOFILE, &saved); }
    rlimit saved{};
};

// Every path a walk reports, relative to its root.
class Recorder : public TreeVisitor {
public:
    // The trailing slash sets a folder apart from a file: folder x in a is recorded as "a/x/", its
    // file as "a/x/f". The name stays on the stack as a prefix for what is found below, until
    // leaveFolder takes it off.
    bool enterFolder(const WalkEntry& entry) override
    {
        stack_ << QString::fromUtf8(entry.name);
        seen << stack_.join(QLatin1Char('/')) + QLatin1Char('/');
        return true;
    }
    // Joins a temporary list, so the file's name does not stay on the stack.
    void file(const WalkEntry& entry) override { seen << (stack_ + QStringList{QString::fromUtf8(entry.name)}).join(QLatin1Char('/')); }
    // Folders must be left in the reverse order of entering, under the same name; otherwise later
    // paths would be recorded with a wrong prefix.
    void leaveFolder(int, const char* name, size_t) override
    {
        EXPECT_EQ(stack_.last(), QString::fromUtf8(name));
        stack_.removeLast();
    }
    void mountPoint(const WalkEntry&) override {}
    void unreadable(int, const char*, size_t, int) override { ++unreadableCount; }

    QStringList seen;
    int unreadableCount = 0;

private:
    QStringList stack_;
};

} // namespace

// Each outer folder holds itself, three inner folders, three f files and one g, which makes 8
// entries and 24 in the whole tree.
TEST(TreeWalkTest, VisitsEveryEntryOnceWhateverDescriptorsItMayKeep)
{
    QTemporaryDir dir;
    QStringList expected;
    // Three levels of three folders with a file each: letting descriptors go
    // and opening them again must neither skip nor repeat an entry.
    for (const QString a : {"a", "b", "c"}) {
        for (const QString b : {"x", "y", "z"}) {
            write(dir.filePath(a + "/" + b + "/f"), "1");
            expected << a + "/" << a + "/" + b + "/" << a + "/" + b + "/f";
        }
        write(dir.filePath(a + "/g"), "22");
        expected << a + "/g";
    }
    // The inner loop adds "a/" three times, once per inner folder. Both lists are sorted because
    // the order in which a folder lists its entries is not fixed.
    expected.removeDuplicates();
    expected.sort();
    const QString processFolder = QDir::currentPath();
    // Through descriptors, and from the working folder on a thread that has
    // one of its own: that walk moves it down and up, and puts it back.
    for (const bool ownFolder : {false, true}) {
        // The root, a and a/x are three folders on the way to a file. A limit of 2 is below that
        // depth, 3 just meets it and 48 is far above it.
        for (const size_t maxOpen : {size_t(2), size_t(3), size_t(48)}) {
            SCOPED_TRACE(testing::Message() << "own working folder " << ownFolder << ", " << maxOpen << " open");
            Folder root(dir.path());
            Recorder recorder;
            bool walked = false;
            QString before;
            QString after;
            // The join comes at once, so the lambda's references stay valid and its results can be
            // read without a lock. The ASSERT inside leaves just the lambda; walked then stays
            // false and the check after the join fails as well.
            std::thread([&] {
                if (ownFolder) {
                    ASSERT_TRUE(ownWorkingFolder());
                }
                before = QDir::currentPath();
                walked = walkTree(root.fd, recorder, maxOpen);
                after = QDir::currentPath();
            }).join();
            EXPECT_TRUE(walked);
            QStringList seen = recorder.seen;
            seen.sort();
            EXPECT_EQ(seen, expected);
            EXPECT_EQ(recorder.unreadableCount, 0);
            EXPECT_EQ(after, before);
            // The test thread's folder must not have moved either, which shows that the walking
            // thread's folder was separate from the process's.
            EXPECT_EQ(QDir::currentPath(), processFolder);
        }
    }
}

// Splitting the work over threads must not lose or double a byte, so every thread count has to
// give the one sum worked out beforehand.
TEST(TreeRemovalTest, MeasuringSideBySideFindsWhatOneWalkFinds)
{
    QTemporaryDir dir;
    write(dir.filePath("tree/top.bin"), QByteArray(7, 'a'));
    // The remainders by 5 and 2 spread 40 files over ten inner folders, four in each. File i is i
    // bytes long, so a file missed or counted twice shows in the sum, except for the empty file 0.
    for (int i = 0; i < 40; ++i)
        write(dir.filePath(QStringLiteral("tree/sub%1/inner%2/f%3").arg(i % 5).arg(i % 2).arg(i)), QByteArray(i, 'b'));
    QDir().mkpath(dir.filePath("tree/empty"));
    write(dir.filePath("outside/big"), QByteArray(100000, 'c'));
    ASSERT_TRUE(QFile::link(dir.filePath("outside"), dir.filePath("tree/link")));
    const quint64 linkLength = quint64(dir.filePath("outside").toUtf8().size());
    // The files of 0 to 39 bytes add up to 780, and top.bin adds 7. The link counts with the
    // length of the path it holds, not with the 100000 bytes behind it, and folders add nothing.
    const quint64 expected = 7 + 40 * 39 / 2 + linkLength;

    Folder parent(dir.path());
    // The tree has 17 folders including its root, so 64 threads are more than there are folders to
    // share out.
    for (const unsigned threads : {1u, 2u, 5u, 64u}) {
        SCOPED_TRACE(threads);
        const MeasureReport measured = TreeRemoval::measureEntry(parent.fd, "tree", threads);
        EXPECT_TRUE(measured.exists);
        EXPECT_EQ(measured.bytes, expected);
        EXPECT_EQ(measured.unreadableFolders, 0u);
        EXPECT_EQ(measured.mountPoints, 0u);
    }
}

// At 30,000 levels the path is far longer than the system accepts in one call, and the depth is
// far beyond the 256 descriptors allowed.
TEST(TreeRemovalTest, DeepTreeIsMeasuredAndRemovedWithFewDescriptors)
{
    QTemporaryDir dir;
    TreeFixtures::makeDeepTree(dir.path(), QStringLiteral("deep"), 30'000, 1234);
    // Set after the tree is built, so the limit holds for the code under test alone. It is
    // destroyed before dir, so the old limit is back when the temporary folder is cleaned up.
    FewDescriptors few;
    Folder parent(dir.path());
    const MeasureReport measured = TreeRemoval::measureEntry(parent.fd, "deep");
    EXPECT_TRUE(measured.exists);
    EXPECT_EQ(measured.bytes, 1234u);
    EXPECT_EQ(measured.unreadableFolders, 0u);

    const RemovalReport removed = TreeRemoval::removeEntry(parent.fd, "deep");
    EXPECT_TRUE(removed.gone) << removed.detail;
    EXPECT_EQ(removed.bytes, 1234u);
    // The 30,000 folders, "deep" itself among them, and one file.
    EXPECT_EQ(removed.entries, 30'001u);
    EXPECT_EQ(removed.left, 0u);
    EXPECT_FALSE(present(dir.filePath("deep")));
}

// Runs removal on entries that are links, were swapped, refuse writing, have names outside the
// parent or do not exist. After each case the file outside must still be there.
TEST(TreeRemovalTest, HostileEntries)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath("outside");
    write(outside + "/precious", "keep me");
    const QString parentPath = dir.filePath("parent");

    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* name;
        bool expectGone;
        LeftReason reason;
    };
    // Filled by the cases that imitate a listing made earlier. The lambdas hold it by reference,
    // so it must outlive the loop; an inode of 0 means no identity is passed to the removal.
    FileIdentity listed;
    const QList<Case> cases = {
        {"a link inside goes, its target stays",
         [&] {
             write(parentPath + "/item/own", "12345");
             QFile::link(outside, parentPath + "/item/to-outside");
         },
         "item", true, LeftReason::None},
        {"the item itself a link: only the link goes", [&] { QFile::link(outside, parentPath + "/item"); }, "item", true,
         LeftReason::None},
        {"replaced after listing: nothing goes",
         [&] {
             // The identity is taken before the folder is deleted and made again, so the name
             // still matches while the folder behind it is another one.
             write(parentPath + "/item/first", "1");
             listed = identityOf(parentPath + "/item");
             QDir(parentPath + "/item").removeRecursively();
             write(parentPath + "/item/second", "2");
         },
         "item", false, LeftReason::Changed},
        {"a link swapped in for the listed folder: nothing goes through it",
         [&] {
             write(parentPath + "/item/first", "1");
             listed = identityOf(parentPath + "/item");
             QDir(parentPath + "/item").removeRecursively();
             QFile::link(outside, parentPath + "/item");
         },
         "item", false, LeftReason::Changed},
        {"a folder of the user's that forbids writing", [&] {
             // The file is written first, since a folder without write permission would refuse it.
             // Removing f needs write permission on inner, and removing inner needs it on item, so
             // the removal has to get both back; root is not bound by this.
             write(parentPath + "/item/inner/f", "abc");
             QFile::setPermissions(parentPath + "/item/inner", QFile::ReadOwner | QFile::ExeOwner);
             QFile::setPermissions(parentPath + "/item", QFile::ReadOwner | QFile::ExeOwner);
         },
         "item", true, LeftReason::None},
        {"a name that climbs out", [] {}, "..", false, LeftReason::Scope},
        {"a name with a slash", [] {}, "a/b", false, LeftReason::Scope},
        {"already gone", [] {}, "missing", true, LeftReason::None},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Starts each case from an empty parent, while outside is written once and has to survive
        // them all. Removing the parent takes links away without following them.
        QDir(parentPath).removeRecursively();
        QDir().mkpath(parentPath);
        listed = {};
        test.arrange();
        // Opened after the parent was made again; a descriptor from the case before would still
        // refer to the deleted folder.
        Folder parent(parentPath);
        const RemovalReport report = TreeRemoval::removeEntry(parent.fd, test.name, listed.inode ? &listed : nullptr);
        EXPECT_EQ(report.gone, test.expectGone) << report.detail;
        EXPECT_EQ(report.reason, test.reason) << report.detail;
        EXPECT_TRUE(present(outside + "/precious"));
        // A swapped entry has to be left in place. The cases refused for their name made no item,
        // so there is nothing to look for.
        if (!test.expectGone && test.reason == LeftReason::Changed) {
            EXPECT_TRUE(present(parentPath + "/item"));
        }
    }
}

TEST(TreeRemovalTest, MountPointInsideStaysWithWhatIsMountedThere)
{
    QTemporaryDir dir;
    const QString mounted = dir.filePath("elsewhere");
    write(mounted + "/theirs", "not ours");
    write(dir.filePath("parent/item/ours"), "ours");
    // Creates mnt as the place to mount on. The bind mount hides .keep inside the namespace, and
    // it is empty, so it adds nothing to the byte counts.
    write(dir.filePath("parent/item/sub/mnt/.keep"), "");
    const QString probe = QStringLiteral(ZELVORN_FS_PROBE);
    // Measuring comes first because the removal takes the file it counts. The probe exits with 0
    // even when something is left, so the chain fails on the mount or on opening the folder, not
    // on an incomplete removal.
    const auto run = TreeFixtures::inMountNamespace(
        QStringLiteral("mount --bind '%1' '%2' && '%3' measure '%4' item && '%3' remove '%4' item")
            .arg(mounted, dir.filePath("parent/item/sub/mnt"), probe, dir.filePath("parent")));
    if (!run.ran)
        GTEST_SKIP() << "no mount namespace here: " << run.output.constData();
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    // The 4 bytes are those of "ours"; the 8 bytes of "theirs" lie behind the mount point and must
    // not be counted.
    EXPECT_TRUE(run.output.contains("exists=1 bytes=4 unreadable=0 mounts=1")) << run.output.constData();
    EXPECT_TRUE(run.output.contains("gone=0 bytes=4")) << run.output.constData();
    EXPECT_TRUE(run.output.contains("reason=mount point detail=mnt")) << run.output.constData();
    // What was mounted is untouched; all around the mount point went.
    EXPECT_TRUE(present(mounted + "/theirs"));
    EXPECT_FALSE(present(dir.filePath("parent/item/ours")));
    // Visible again because the mount existed in the private namespace alone.
    EXPECT_TRUE(present(dir.filePath("parent/item/sub/mnt/.keep")));
}

TEST(FolderHandleTest, OpensOnlyWithoutLinksAndKnowsTheFolderAgain)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("real/inner"));
    QFile::link(dir.filePath("real"), dir.filePath("link"));
    const FileIdentity inner = identityOf(dir.filePath("real/inner"));

    Folder direct(dir.filePath("real/inner"));
    EXPECT_GE(direct.fd, 0);
    // The link is in the middle of the path and inner is a real folder, so refusing links at the
    // last name would not be enough.
    Folder throughLink(dir.filePath("link/inner"));
    EXPECT_LT(throughLink.fd, 0);

    const int again = FolderHandle::reopen(QFile::encodeName(dir.filePath("real/inner")).toStdString(), inner);
    EXPECT_GE(again, 0);
    if (again >= 0)
        ::close(again);
    // The handle "direct" still holds the old folder open, so its inode can't be freed and given
    // to the new one. Closing it earlier could let the two share a number.
    QDir(dir.filePath("real/inner")).removeRecursively();
    QDir().mkpath(dir.filePath("real/inner"));
    EXPECT_LT(FolderHandle::reopen(QFile::encodeName(dir.filePath("real/inner")).toStdString(), inner), 0);
    // Has to follow reopen directly, as another call may overwrite errno.
    EXPECT_EQ(errno, ESTALE);
}

/*
 * Runs removals on real folder trees in a sandbox and checks both the reports and what is left on
 * disk. Tree builds the folders and reads the identities that go into a request, so a case can
 * list an entry, change the tree and then ask for the removal of what it listed. The table test
 * takes a listing before and after removeAll and compares the two. Further tests check how
 * scopeForHome finds the download folder and which homes it refuses. The last one sends encoded
 * requests to a probe program in a mount namespace and decodes its answer.
 */
#include "fs/AdministratorRemoval.h"
#include "fs/FolderHandle.h"
#include "fs/RemovalProtocol.h"
#include "support/Sandbox.h"
#include "support/TreeFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>

namespace {

std::string native(const QString& path)
{
    // Paths reach the code under test as bytes, in the encoding Qt uses for file names.
    return QFile::encodeName(path).toStdString();
}

FileIdentity identityOf(const QString& path)
{
    // The paths passed in are absolute, so AT_FDCWD, the current directory, has no say in where
    // they lead.
    FileIdentity identity;
    FolderHandle::identifyEntry(AT_FDCWD, native(path).c_str(), identity);
    return identity;
}

// A home with leftovers, an application folder standing in for /opt and a
// folder outside both, in a folder of its own.
class Tree {
public:
    // The rules compare paths as the helper spells them: with no link on the way.
    explicit Tree(const QString& root) : root_((QDir().mkpath(root), QFileInfo(root).canonicalFilePath()))
    {
        // The comma expression in the initialiser creates the root before asking for its canonical
        // path, because canonicalFilePath returns an empty string for a path that does not exist.
        for (const char* file : {"home/.config/Foo/settings.ini", "home/.config/Foo/sub/deep.txt", "home/.config/autostart/foo.desktop",
                                 "home/.config/Bar/x", "home/.cache/Foo/blob", "home/.local/share/applications/foo.desktop",
                                 "home/.local/share/Foo/data", "home/Documents/Foo.txt", "opt/FooApp/bin/foo", "opt/Suite/Tool/tool",
                                 "opt/Suite/Other/other", "opt/Service/home/.profile", "elsewhere/Foo/precious"})
            write(file);
        // The path opt/Linked/Foo thereby leads to elsewhere/Foo, which lies outside the
        // application folder.
        QFile::link(path("elsewhere"), path("opt/Linked"));
    }

    QString path(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }
    void write(const QString& relative) const
    {
        // Opening a file for writing does not create its parent folders.
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        file.open(QIODevice::WriteOnly);
        file.write("bytes");
    }

    // What a listing saw: the folder and the entry as they are now.
    RemovalRequest request(const QString& folder, const QString& name, bool application = false, int after = -1) const
    {
        RemovalRequest r;
        // An empty folder stands for the root itself; path("") would put a slash at the end.
        r.folderPath = native(folder.isEmpty() ? root_ : path(folder));
        // Identities are read during this call, so a case that needs them out of date calls
        // request first and changes the tree afterwards.
        r.folder = identityOf(QString::fromStdString(r.folderPath));
        r.name = native(name);
        r.entry = identityOf(QString::fromStdString(r.folderPath) + QLatin1Char('/') + name);
        r.application = application;
        // The index of the request in the same list that this one waits for, or -1 for none.
        r.after = after;
        return r;
    }

    AdministratorScope scope() const
    {
        AdministratorScope scope;
        std::string error;
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this
        // function has to return a scope.
        EXPECT_TRUE(AdministratorRemoval::scopeForHome(native(path("home")), scope, error)) << error;
        // Assigned, not appended: whatever scopeForHome put here is dropped, so the application
        // folders all lie inside the tree and none belongs to the machine running the test.
        scope.applicationFolders = {scope.home + "/Applications", native(path("opt"))};
        // A service's user whose home lies in the application folder.
        scope.homes.push_back(native(path("opt/Service/home")));
        return scope;
    }

    // Every path below the root, links as "path -> target".
    QStringList listing() const
    {
        QStringList paths;
        // Hidden brings in names such as .config, and System brings in links whose target is
        // missing. Without FollowSymlinks a link is listed but not entered, so the files of
        // elsewhere do not appear a second time below opt/Linked.
        QDirIterator it(root_, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            // The extra 1 drops the slash after the root, which leaves paths spelled like those in
            // Case::removed.
            QString entry = info.filePath().mid(root_.size() + 1);
            // The target is cut like the path, giving "opt/Linked -> elsewhere". A link that was
            // replaced or pointed elsewhere thus changes the listing too.
            if (info.isSymLink())
                entry += QStringLiteral(" -> ") + info.symLinkTarget().mid(root_.size() + 1);
            paths << entry;
        }
        // A directory iterator promises no order, and two listings are compared as text.
        paths.sort();
        return paths;
    }

private:
    QString root_;
};

// The parts of a report that a case fixes. The wording of the detail is left open.
struct Expected {
    bool gone;
    LeftReason reason;
};

// One row of the table. The requests function gets a fresh Tree, its result goes to removeAll, and
// reports holds one expectation per request in the same order.
struct Case {
    const char* what;
    // Lists, and may then change the tree the way another program could.
    std::function<std::vector<RemovalRequest>(const Tree&)> requests;
    std::vector<Expected> reports;
    // What the removal takes, relative to the tree's root; all else stays.
    QStringList removed;
};

std::vector<RemovalRequest> one(RemovalRequest request)
{
    return {std::move(request)};
}

} // namespace

TEST(AdministratorRemovalTest, RemovesOnlyWhatTheScopeAllowsAndSaysWhy)
{
    Sandbox sandbox;
    // An empty removed list means the tree must come out exactly as it went in. In the last two
    // cases the second request waits for request 0: when that is refused, home/.config/Foo stays
    // with reason Scope, although the first case shows that it goes when asked for alone.
    const std::vector<Case> cases{
        {"a leftover directly in ~/.config goes",
         [](const Tree& t) { return one(t.request("home/.config", "Foo")); },
         {{true, LeftReason::None}},
         {"home/.config/Foo"}},
        {"a searched folder itself stays",
         [](const Tree& t) { return one(t.request("home/.config", "autostart")); },
         {{false, LeftReason::Scope}},
         {}},
        {"a folder holding a searched folder stays",
         [](const Tree& t) { return std::vector{t.request("home/.local/share", "applications"), t.request("home/.local", "share")}; },
         {{false, LeftReason::Scope}, {false, LeftReason::Scope}},
         {}},
        {"the home stays",
         [](const Tree& t) { return std::vector{t.request("", "home"), t.request("", "home", true)}; },
         {{false, LeftReason::Scope}, {false, LeftReason::Scope}},
         {}},
        {"names and paths that climb out stay",
         [](const Tree& t) {
             // Three ways out of a searched folder: the name "..", a slash inside the name, and a
             // folder path that passes through "..". The last two keep the identities of .config
             // and Foo, which do not fit where the paths lead, yet the expected reason is Scope
             // and not Changed.
             RemovalRequest up = t.request("home/.config", "..");
             RemovalRequest across = t.request("home/.config", "Foo");
             across.name = "../Documents";
             RemovalRequest around = t.request("home/.config", "Foo");
             around.folderPath += "/../.cache";
             return std::vector{up, across, around};
         },
         {{false, LeftReason::Scope}, {false, LeftReason::Scope}, {false, LeftReason::Scope}},
         {}},
        {"an entry of a folder never searched stays",
         [](const Tree& t) { return one(t.request("home/Documents", "Foo.txt")); },
         {{false, LeftReason::Scope}},
         {}},
        {"a searched folder replaced by a link after listing leads nowhere",
         [](const Tree& t) {
             // Listed while .cache is still a real folder. The link put in its place leads to
             // elsewhere, which also holds a Foo, so a removal that followed it would find
             // something to delete.
             const RemovalRequest listed = t.request("home/.cache", "Foo");
             QDir().rename(t.path("home/.cache"), t.path("home/.cache-listed"));
             QFile::link(t.path("elsewhere"), t.path("home/.cache"));
             return one(listed);
         },
         {{false, LeftReason::Changed}},
         {}},
        {"a searched folder swapped for another after listing stays, even holding the listed entry",
         [](const Tree& t) {
             // A rename keeps an entry's identity, so Foo still matches its listing after the move
             // and only the folder around it differs. This case therefore fails if the folder's
             // own identity is not compared. The old folder is kept under another name, which also
             // keeps the new one from being given its inode number.
             const RemovalRequest listed = t.request("home/.config", "Foo");
             QDir().rename(t.path("home/.config"), t.path("home/.config-listed"));
             QDir().mkpath(t.path("home/.config"));
             QDir().rename(t.path("home/.config-listed/Foo"), t.path("home/.config/Foo"));
             return one(listed);
         },
         {{false, LeftReason::Changed}},
         {}},
        {"an entry whose identity changed stays",
         [](const Tree& t) {
             const RemovalRequest listed = t.request("home/.config", "Bar");
             // Renamed and not deleted: as long as the old folder exists, the new Bar cannot get
             // the same inode number and pass for the listed one.
             QDir().rename(t.path("home/.config/Bar"), t.path("home/.config/Bar-listed"));
             t.write("home/.config/Bar/new");
             return one(listed);
         },
         {{false, LeftReason::Changed}},
         {}},
        {"a request without identities stays",
         [](const Tree& t) {
             RemovalRequest blind = t.request("home/.config", "Foo");
             // Only the entry loses its identity; the folder, the path and the name stay as in the
             // first case, which succeeds.
             blind.entry = {};
             return one(blind);
         },
         {{false, LeftReason::Scope}},
         {}},
        {"an application in the application folder goes",
         [](const Tree& t) { return one(t.request("opt", "FooApp", true)); },
         {{true, LeftReason::None}},
         {"opt/FooApp"}},
        {"an application deeper down goes and its neighbours stay",
         [](const Tree& t) { return one(t.request("opt/Suite", "Tool", true)); },
         {{true, LeftReason::None}},
         {"opt/Suite/Tool"}},
        {"an application reached through a link stays, and so does what the link leads to",
         [](const Tree& t) { return one(t.request("opt/Linked", "Foo", true)); },
         {{false, LeftReason::Changed}},
         {}},
        {"an application outside the application folders stays",
         [](const Tree& t) { return one(t.request("elsewhere", "Foo", true)); },
         {{false, LeftReason::Scope}},
         {}},
        {"another user's home stays, and so does what holds it",
         [](const Tree& t) { return std::vector{t.request("opt/Service", "home", true), t.request("opt", "Service", true)}; },
         {{false, LeftReason::Scope}, {false, LeftReason::Scope}},
         {}},
        {"the application folder itself stays",
         [](const Tree& t) { return one(t.request("", "opt", true)); },
         {{false, LeftReason::Scope}},
         {}},
        {"an application is no leftover",
         [](const Tree& t) { return one(t.request("opt", "FooApp")); },
         {{false, LeftReason::Scope}},
         {}},
        {"what waits for a refused request is skipped",
         [](const Tree& t) { return std::vector{t.request("home/Documents", "Foo.txt"), t.request("home/.config", "Foo", false, 0)}; },
         {{false, LeftReason::Scope}, {false, LeftReason::Scope}},
         {}},
        {"what waits for a removed application goes after it",
         [](const Tree& t) { return std::vector{t.request("opt", "FooApp", true), t.request("home/.cache", "Foo", false, 0)}; },
         {{true, LeftReason::None}, {true, LeftReason::None}},
         {"opt/FooApp", "home/.cache/Foo"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        // Each case gets a root of its own, so what one case moves or removes cannot show up in
        // the next.
        const Tree tree(sandbox.path(QStringLiteral("case%1").arg(i)));
        const std::vector<RemovalRequest> requests = c.requests(tree);
        // Taken after the case has made its changes, so the comparison below shows only what
        // removeAll did.
        const QStringList before = tree.listing();
        // The scope is also built after those changes: where a case has put a link at home/.cache,
        // scopeForHome already meets the link.
        const std::vector<RemovalReport> reports = AdministratorRemoval::removeAll(requests, tree.scope());

        // The loop indexes both lists, so a differing length must stop here. ASSERT leaves the
        // whole test, and the cases after this one do not run.
        ASSERT_EQ(reports.size(), c.reports.size());
        for (size_t r = 0; r < reports.size(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(reports[r].gone, c.reports[r].gone) << reports[r].detail;
            EXPECT_EQ(reports[r].reason, c.reports[r].reason) << reports[r].detail;
            if (!reports[r].gone) {
                EXPECT_FALSE(reports[r].detail.empty());
            }
        }
        QStringList expected;
        for (const QString& path : before) {
            // The slash keeps a removed home/.config/Foo from also covering a neighbour such as
            // home/.config/Foobar. Filtering keeps the sorted order, so expected needs no sort of
            // its own.
            const bool taken = std::any_of(c.removed.begin(), c.removed.end(), [&path](const QString& removed) {
                return path == removed || path.startsWith(removed + QLatin1Char('/'));
            });
            if (!taken)
                expected << path;
        }
        // Joined into one text, a mismatch is printed by gtest as readable lines.
        EXPECT_EQ(tree.listing().join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    }
}

TEST(AdministratorRemovalTest, TheDownloadFolderIsTheNamedOneOnlyStrictlyInsideTheHome)
{
    Sandbox sandbox;
    // The expected paths are built on the canonical home. This needs the folder to exist already,
    // as the result would otherwise be empty.
    const QString home = QFileInfo(sandbox.path("home")).canonicalFilePath();
    const QString fallback = home + "/Downloads";
    // Each row pairs the text of user-dirs.dirs with the folder expected from it. Escaped quotes
    // are resolved, a slash at the end is dropped and the last assignment wins; the home itself,
    // dot segments, relative paths and places outside the home give the fallback. The c of the
    // first name is written as \x63 because a plain c after \xa9 would be read as another digit of
    // that escape.
    const std::vector<std::pair<QByteArray, QString>> cases{
        {"XDG_DOWNLOAD_DIR=\"$HOME/T\xc3\xa9l\xc3\xa9\x63hargements\"\n", home + "/T\u00e9l\u00e9chargements"},
        {"# written by hand\n  XDG_DOWNLOAD_DIR = \"$HOME/In \\\"box\\\"/\"\n", home + "/In \"box\""},
        {"XDG_DOWNLOAD_DIR=\"" + QFile::encodeName(home) + "/Inbox\"\n", home + "/Inbox"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/First\"\nXDG_DOWNLOAD_DIR=\"$HOME/Last\"\n", home + "/Last"},
        {"XDG_DOWNLOAD_DIR=\"$HOME\"\n", fallback},
        {"XDG_DOWNLOAD_DIR=\"$HOME/\"\n", fallback},
        {"XDG_DOWNLOAD_DIR=\"$HOME/../elsewhere\"\n", fallback},
        {"XDG_DOWNLOAD_DIR=\"$HOME/./Downloads2\"\n", fallback},
        {"XDG_DOWNLOAD_DIR=\"/srv/shared\"\n", fallback},
        {"XDG_DOWNLOAD_DIR=\"Downloads2\"\n", fallback},
        {"XDG_DOWNLOAD_DIR=\"$HOMEWORK/x\"\n", fallback},
        {"XDG_DOWNLOAD_DIR=\"$HOME/unclosed\n", fallback},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", fallback},
    };
    const auto downloadFolder = [&sandbox] {
        AdministratorScope scope;
        std::string error;
        EXPECT_TRUE(AdministratorRemoval::scopeForHome(native(sandbox.path("home")), scope, error)) << error;
        // Relies on scopeForHome putting the download folder last among the searched folders. A
        // folder appended after it would break every check in this test.
        return QFile::decodeName(scope.searchedFolders.back().c_str());
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file.constData());
        sandbox.writeFile("home/.config/user-dirs.dirs", file);
        EXPECT_EQ(downloadFolder(), expected);
    }
    // A link is not followed to the file it names.
    const QString real = sandbox.writeFile("real-user-dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Inbox\"\n");
    // QFile::link does not replace an existing file, so the last case's file has to go first.
    QFile::remove(sandbox.path("home/.config/user-dirs.dirs"));
    QFile::link(real, sandbox.path("home/.config/user-dirs.dirs"));
    // Following the link would have given home/Inbox.
    EXPECT_EQ(downloadFolder(), fallback);
}

TEST(AdministratorRemovalTest, AHomeThatIsNoFolderOrTheRootHasNoScope)
{
    Sandbox sandbox;
    // The root is an existing folder, unlike the other two, so it takes a rule of its own to
    // refuse it.
    for (const QString& home : {QStringLiteral("/"), sandbox.path("missing"), sandbox.writeFile("a-file", "x")}) {
        SCOPED_TRACE(home.toStdString());
        AdministratorScope scope;
        std::string error;
        EXPECT_FALSE(AdministratorRemoval::scopeForHome(native(home), scope, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(AdministratorRemovalTest, OtherFileSystemsStayWhereverTheyAreMounted)
{
    Sandbox sandbox;
    const Tree tree(sandbox.path("tree"));
    // This folder is bound over two places below. A bind mount within one file system keeps the
    // device number, so comparing device numbers alone would not notice it.
    tree.write("mounted/theirs");
    // Gives the mount a folder to sit on. The mount hides .keep inside the namespace.
    tree.write("opt/FooApp/share/mnt/.keep");
    tree.write("opt/Mounted/Tool/tool");
    // The identities are read before anything is mounted, so the request for Tool describes the
    // folder underneath the mount.
    const std::vector<RemovalRequest> requests{tree.request("opt", "FooApp", true), tree.request("opt/Mounted", "Tool", true)};
    // The mounts exist only inside the namespace, so the removal has to run there in another
    // process. Requests and reports cross over as files in the protocol's encoding.
    std::string input;
    std::string error;
    ASSERT_TRUE(RemovalProtocol::encodeRequests(requests, input, error)) << error;
    sandbox.writeFile("requests", QByteArray::fromStdString(input));

    // The call to arg with several values replaces all markers in one pass, so a path that
    // happened to contain %2 would not be filled in again. Chaining with && keeps the probe from
    // running when a mount fails.
    const auto run = TreeFixtures::inMountNamespace(
        QStringLiteral("mount --bind '%1' '%2' && mount --bind '%1' '%3' && '%4' administrator '%5' '%6' < '%7' > '%8'")
            .arg(tree.path("mounted"), tree.path("opt/FooApp/share/mnt"), tree.path("opt/Mounted"), QStringLiteral(ZELVORN_FS_PROBE),
                 tree.path("home"), tree.path("opt"), sandbox.path("requests"), sandbox.path("reports")));
    // A machine that does not allow such a namespace skips the test, while a failing command
    // inside one is an error.
    if (!run.ran)
        GTEST_SKIP() << "no mount namespace here: " << run.output.constData();
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    QFile answer(sandbox.path("reports"));
    ASSERT_TRUE(answer.open(QIODevice::ReadOnly));
    const QByteArray bytes = answer.readAll();
    std::vector<RemovalReport> reports;
    // The length is passed along because the stream is binary and may contain NUL bytes.
    ASSERT_TRUE(RemovalProtocol::decodeReports(std::string_view(bytes.constData(), size_t(bytes.size())), reports, error)) << error;
    ASSERT_EQ(reports.size(), 2u);

    // Around the mount point inside the application everything went.
    EXPECT_FALSE(reports[0].gone);
    EXPECT_EQ(reports[0].reason, LeftReason::MountPoint) << reports[0].detail;
    // FooApp, share and mnt all remain, yet left is 1: the parents that stay because of the mount
    // point are not counted.
    EXPECT_EQ(reports[0].left, 1u);
    EXPECT_TRUE(QFile::exists(tree.path("mounted/theirs")));
    // Seen from outside the namespace, where the mount no longer covers .keep.
    EXPECT_TRUE(QFile::exists(tree.path("opt/FooApp/share/mnt/.keep")));
    EXPECT_FALSE(QFile::exists(tree.path("opt/FooApp/bin")));
    // Below a folder another file system is mounted on, nothing is touched.
    EXPECT_FALSE(reports[1].gone);
    // Inside the namespace opt/Mounted shows only the file theirs and no Tool, but the expected
    // reason is still the mount and not a changed entry.
    EXPECT_EQ(reports[1].reason, LeftReason::MountPoint) << reports[1].detail;
    EXPECT_TRUE(QFile::exists(tree.path("opt/Mounted/Tool/tool")));
}

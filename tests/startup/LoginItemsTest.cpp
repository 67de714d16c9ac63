/*
 * Checks how things that start at login are listed, added and removed. On Linux the tests write
 * desktop entries into a sandbox's user and machine autostart folders, act through LoginItems, and
 * then list again or read the entries' text. The mac test instead scripts the answers of osascript
 * and compares the scripts sent to it. Most tests rely on a round trip: what an add writes must be
 * parsed back by the listing to the same path.
 */
#include "AutostartSandbox.h"

#include "platform/LoginItems.h"
#include "platform/Platform.h"
#include "support/RunZelvorn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

LoginItems& loginItems()
{
    return Platform::current().loginItems();
}

// A failed listing is reported with EXPECT_TRUE because the ASSERT_ macros cannot be used in a
// function that returns a value.
QList<LoginItem> listed()
{
    const ResultOf<QList<LoginItem>> items = loginItems().loginItems();
    EXPECT_TRUE(items.ok()) << items.describe().toStdString();
    return items.value();
}

// The pointer leads into the given list, so the list has to be kept in a variable for as long as
// the item is used. On a temporary list the result is good only for a comparison with null. The
// first of several equal names is returned.
const LoginItem* byName(const QList<LoginItem>& items, const QString& name)
{
    for (const LoginItem& item : items) {
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

// Looks for the path the entry resolves to, not for the entry's own file. The pointer lives as
// long as the list, as with byName().
const LoginItem* byPath(const QList<LoginItem>& items, const QString& path)
{
    for (const LoginItem& item : items) {
        if (item.path == path)
            return &item;
    }
    return nullptr;
}

// Keeps the list's order, so that comparing names also checks the sorting.
QStringList names(const QList<LoginItem>& items)
{
    QStringList result;
    for (const LoginItem& item : items)
        result << item.name;
    return result;
}

// Each entry stands for one rule of the listing; the table further down holds what should be left
// of them, in order.
TEST(LinuxLoginItemsTest, ListsWhatWouldStartInThisDesktop)
{
    AutostartSandbox sandbox;
    // Only these two tools can be found by bare name; no-such-program and gone-tool are
    // deliberately left out.
    sandbox.useStandins({QStringLiteral("alpha-tool"), QStringLiteral("beta-tool")});
    const QString bin = sandbox.path(QStringLiteral("bin"));
    const QString folder = sandbox.path(QStringLiteral("home/My \"odd\" folder"));
    QDir().mkpath(folder);

    // The item's path must be that of alpha-tool: env, the assignment before the program and the
    // arguments after it do not count.
    sandbox.writeUserEntry(QStringLiteral("alpha.desktop"), "Name=Alpha\nExec=env LANG=C alpha-tool --start %U\n");
    sandbox.writeUserEntry(QStringLiteral("hidden.desktop"), "Name=Hidden\nExec=alpha-tool\nHidden=true\n");
    sandbox.writeUserEntry(QStringLiteral("disabled.desktop"), "Name=Disabled\nExec=beta-tool\nX-GNOME-Autostart-enabled=false\n");
    sandbox.writeUserEntry(QStringLiteral("gnome-only.desktop"), "Name=GnomeOnly\nExec=alpha-tool\nOnlyShowIn=GNOME;\n");
    // KDE is one of the desktops named here, so unlike the GNOME-only entry this one is listed.
    sandbox.writeUserEntry(QStringLiteral("kde-only.desktop"), "Name=KdeOnly\nExec=/bin/sh -c true\nOnlyShowIn=GNOME;KDE;\n");
    sandbox.writeUserEntry(QStringLiteral("not-kde.desktop"), "Name=NotKde\nExec=alpha-tool\nNotShowIn=KDE;\n");
    sandbox.writeSystemEntry(QStringLiteral("masked.desktop"), "Name=Masked\nExec=beta-tool\n");
    // A user entry replaces the machine's entry of the same file name, so this one hides it
    // without needing a command of its own.
    sandbox.writeUserEntry(QStringLiteral("masked.desktop"), "Name=Masked\nHidden=true\n");
    sandbox.writeSystemEntry(QStringLiteral("override.desktop"), "Name=FromSystem\nExec=beta-tool --system\n");
    // The user's file wins as a whole: the item is called Mine, and FromSystem must not appear.
    sandbox.writeUserEntry(QStringLiteral("override.desktop"), "Name=Mine\nExec=beta-tool --mine\n");
    sandbox.writeSystemEntry(QStringLiteral("system.desktop"), "Name=System\nExec=/bin/true\n");
    // An entry whose program cannot be found is still listed, with the bare name as its path and
    // resolvable false.
    sandbox.writeUserEntry(QStringLiteral("missing.desktop"), "Name=Missing\nExec=no-such-program --flag\n");
    // /bin/false exists, but the missing TryExec program alone makes the entry unresolvable.
    sandbox.writeUserEntry(QStringLiteral("tryexec.desktop"), "Name=TryExecGone\nTryExec=gone-tool\nExec=/bin/false\n");
    sandbox.writeUserEntry(QStringLiteral("twice-a.desktop"), "Name=TwiceA\nExec=/bin/echo same\n");
    // The quotes do not change the command, so this equals twice-a. That one comes first by file
    // name and is kept.
    sandbox.writeUserEntry(QStringLiteral("twice-b.desktop"), "Name=TwiceB\nExec=/bin/echo 'same'\n");
    // One launcher program starting something else is another item.
    sandbox.writeUserEntry(QStringLiteral("twice-c.desktop"), "Name=Other\nExec=/bin/echo other\n");
    // Each quote in the folder's name is written as two backslashes and a quote. Reading the value
    // turns the two backslashes into one, and reading the quoted argument then turns backslash and
    // quote into the bare quote.
    sandbox.writeUserEntry(QStringLiteral("folder.desktop"), "Name=Folder\nExec=xdg-open \"" + folder.toUtf8().replace("\"", "\\\\\"") + "\"\n");
    // For an opener such as gio the item is the opened file, so the path must come from the URL
    // and not be that of gio.
    sandbox.writeUserEntry(QStringLiteral("url.desktop"), "Name=GoneFile\nExec=gio open file:///no/such/file.txt\n");
    // Has no .desktop suffix and must not be taken for an entry.
    sandbox.writeFile(QStringLiteral("config/autostart/notes.txt"), "not an entry");

    struct Row {
        QString name;
        QString path;
        QString folder;
        bool system;
        bool resolvable;
    };
    // The order follows the file names and not the item names: Mine stands between Missing and
    // System because its file is override.desktop, and Other follows TwiceA because its file is
    // twice-c.desktop.
    const QList<Row> expected{
        {QStringLiteral("Alpha"), bin + QStringLiteral("/alpha-tool"), sandbox.userFolder(), false, true},
        {QStringLiteral("Folder"), folder, sandbox.userFolder(), false, true},
        {QStringLiteral("KdeOnly"), QStringLiteral("/bin/sh"), sandbox.userFolder(), false, true},
        {QStringLiteral("Missing"), QStringLiteral("no-such-program"), sandbox.userFolder(), false, false},
        {QStringLiteral("Mine"), bin + QStringLiteral("/beta-tool"), sandbox.userFolder(), false, true},
        {QStringLiteral("System"), QStringLiteral("/bin/true"), sandbox.systemFolder(), true, true},
        {QStringLiteral("TryExecGone"), QStringLiteral("/bin/false"), sandbox.userFolder(), false, false},
        {QStringLiteral("TwiceA"), QStringLiteral("/bin/echo"), sandbox.userFolder(), false, true},
        {QStringLiteral("Other"), QStringLiteral("/bin/echo"), sandbox.userFolder(), false, true},
        {QStringLiteral("GoneFile"), QStringLiteral("/no/such/file.txt"), sandbox.userFolder(), false, false},
    };
    const QList<LoginItem> items = listed();
    QStringList expectedNames;
    for (const Row& row : expected)
        expectedNames << row.name;
    // Sorted by file name; hidden, disabled, other desktops', masked and
    // second entries of one command are left out.
    EXPECT_EQ(names(items), expectedNames);
    for (const Row& row : expected) {
        SCOPED_TRACE(row.name.toStdString());
        const LoginItem* item = byName(items, row.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->path, row.path);
        EXPECT_EQ(QFileInfo(item->file).path(), row.folder);
        EXPECT_EQ(item->system, row.system);
        EXPECT_EQ(item->resolvable, row.resolvable);
    }
}

// Covers the three kinds of things that can be added: an application's desktop entry, which is
// copied, and files and folders, for which an entry that opens them is written.
TEST(LinuxLoginItemsTest, AddsApplicationsFilesAndFoldersWithoutReplacingEntries)
{
    AutostartSandbox sandbox;
    sandbox.useStandins({QStringLiteral("gamma-tool")});
    const QString application = sandbox.writeFile(QStringLiteral("data/applications/gamma.desktop"),
                                                  "[Desktop Entry]\nType=Application\nName=Gamma\nExec=gamma-tool %F\nIcon=gamma\n");
    // A machine entry of that name must not be masked by the copy.
    sandbox.writeSystemEntry(QStringLiteral("gamma.desktop"), "Name=Other\nExec=/bin/true\n");

    // gamma.desktop is taken by the machine's entry, so the first copy becomes gamma-2.desktop and
    // the second gamma-3.desktop.
    ASSERT_TRUE(loginItems().addItem(QFile::encodeName(application)).ok());
    ASSERT_TRUE(loginItems().addItem(QFile::encodeName(application)).ok());
    EXPECT_EQ(sandbox.userEntry(QStringLiteral("gamma-2.desktop")), sandbox.userEntry(QStringLiteral("gamma-3.desktop")));
    EXPECT_TRUE(sandbox.userEntry(QStringLiteral("gamma.desktop")).isEmpty());
    const QList<LoginItem> afterApplication = listed();
    ASSERT_NE(byName(afterApplication, QStringLiteral("Gamma")), nullptr);
    EXPECT_EQ(byName(afterApplication, QStringLiteral("Gamma"))->icon, QStringLiteral("gamma"));
    // Still listed, so the copies did not hide the machine's entry.
    EXPECT_NE(byName(afterApplication, QStringLiteral("Other")), nullptr);

    // These names hold characters with a meaning in an Exec line: quotes, backslash, dollar and
    // backquote inside quoted arguments, and the percent sign, which begins a field code such as
    // %f.
    const QStringList odd{
        QStringLiteral("plain.txt"),
        QStringLiteral("with space.txt"),
        QStringLiteral("quote \"double\" and 'single'.txt"),
        QStringLiteral("shell $HOME `date` \\back\\slash;&|<>*?#~ 100% %f.txt"),
        QStringLiteral("新建 文本.txt"),
    };
    for (const QString& name : odd) {
        SCOPED_TRACE(name.toStdString());
        const QString file = sandbox.writeFile(QStringLiteral("home/docs/") + name, "x");
        ASSERT_TRUE(loginItems().addItem(QFile::encodeName(file)).ok());
        const QList<LoginItem> items = listed();
        // The path found here was parsed back out of the written entry, so a mistake in the
        // escaping shows up as an item that is not found.
        const LoginItem* item = byPath(items, file);
        ASSERT_NE(item, nullptr) << "the written entry opens exactly this file";
        EXPECT_EQ(item->name, name);
        EXPECT_TRUE(item->resolvable);
    }
    const QString plain = sandbox.path(QStringLiteral("home/docs/plain.txt"));
    // The path is quoted even when it has nothing in it that needs quoting.
    EXPECT_TRUE(sandbox.userEntry(QStringLiteral("open-plain.txt.desktop")).contains("Exec=xdg-open \"" + plain.toUtf8() + "\"\n"));

    const QString folder = sandbox.path(QStringLiteral("home/docs"));
    ASSERT_TRUE(loginItems().addItem(QFile::encodeName(folder)).ok());
    const QList<LoginItem> withFolder = listed();
    const LoginItem* added = byPath(withFolder, folder);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->name, QStringLiteral("docs"));
    EXPECT_EQ(added->icon, QStringLiteral("folder"));

    // QDir::Hidden includes names that begin with a dot, so a leftover temporary file of that kind
    // would be noticed too.
    const QStringList before = QDir(sandbox.userFolder()).entryList(QDir::Files | QDir::Hidden);
    const Result missing = loginItems().addItem(QFile::encodeName(sandbox.path(QStringLiteral("home/none.txt"))));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(QDir(sandbox.userFolder()).entryList(QDir::Files | QDir::Hidden), before) << "no temporary file is left";
}

// What desktop-file-validate says of an entry; empty when it has nothing against it.
QString validatorComplaints(const QString& entry)
{
    QProcess validator;
    validator.start(QStringLiteral("desktop-file-validate"), {entry});
    // False when the program cannot be started or takes longer than ten seconds. The text returned
    // then makes the caller's comparison with an empty string fail, so a missing validator does
    // not pass for a good entry.
    if (!validator.waitForFinished(10'000))
        return QStringLiteral("desktop-file-validate did not run");
    QString complaints;
    // Hints are advice for menus, not faults of the entry.
    for (const QString& line : QString::fromUtf8(validator.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.contains(QLatin1String("hint:")))
            complaints += line + QLatin1Char('\n');
    return complaints;
}

// An application's entry may carry keys that would keep its copy from starting here. The copy has
// to leave those out, whereas a program that cannot be found makes the add fail.
TEST(LinuxLoginItemsTest, CopiedApplicationsStartOnThisDesktopOrAreRefused)
{
    AutostartSandbox sandbox;
    sandbox.useStandins({QStringLiteral("delta-tool")});
    struct Case {
        const char* lines;
        const char* keptFromStarting; // the key the copy leaves out; null when the add is refused
    };
    const Case cases[] = {
        {"Hidden=true\n", "Hidden"},
        {"OnlyShowIn=GNOME;\n", "OnlyShowIn"},
        {"NotShowIn=KDE;\n", "NotShowIn"},
        {"X-GNOME-Autostart-enabled=false\n", "X-GNOME-Autostart-enabled"},
        {"Exec=no-such-tool\n", nullptr},
        {"TryExec=gone-tool\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        QByteArray text = QByteArray("[Desktop Entry]\nType=Application\nName=Delta\n") + c.lines;
        // The entry gets a working command unless the case brings its own broken one. The TryExec
        // case gets it as well, so there TryExec is the only obstacle.
        if (!text.contains("Exec=no-such-tool"))
            text += "Exec=delta-tool --start\n";
        const QString application = sandbox.writeFile(QStringLiteral("data/applications/delta.desktop"), text);
        const QStringList before = QDir(sandbox.userFolder()).entryList(QDir::Files);
        const Result added = loginItems().addItem(QFile::encodeName(application));
        const QList<LoginItem> items = listed();
        if (!c.keptFromStarting) {
            EXPECT_FALSE(added.ok());
            EXPECT_TRUE(added.message().contains(QStringLiteral("would never start"))) << qPrintable(added.message());
            // Both missing programs, no-such-tool and gone-tool, end in this text, so it shows
            // that the message names the program.
            EXPECT_TRUE(added.message().contains(QStringLiteral("-tool"))) << qPrintable(added.message());
            EXPECT_EQ(QDir(sandbox.userFolder()).entryList(QDir::Files), before);
            continue;
        }
        ASSERT_TRUE(added.ok()) << qPrintable(added.describe());
        const LoginItem* item = byName(items, QStringLiteral("Delta"));
        ASSERT_NE(item, nullptr) << "the added entry starts, so it is listed";
        EXPECT_TRUE(item->resolvable);
        // The key has to be gone from the text altogether; a copy that kept it with another value
        // would fail here.
        EXPECT_FALSE(sandbox.userEntry(QFileInfo(item->file).fileName()).contains(c.keptFromStarting));
        // Without this the next case could find this Delta by name instead of its own. The item
        // stays valid because items is a list taken before the removal.
        ASSERT_TRUE(loginItems().removeItem(*item).ok());
    }
}

// File names are bytes, while entries are text with rules of their own. A tab and a byte that is
// not UTF-8 must both survive the way into the entry and back.
TEST(LinuxLoginItemsTest, PathsAreWrittenAsTheRulesAskAndTakenAsBytes)
{
    AutostartSandbox sandbox;
    const QString tabbed = sandbox.writeFile(QStringLiteral("home/docs/tab\there.txt"), "x");
    ASSERT_TRUE(loginItems().addItem(QFile::encodeName(tabbed)).ok());
    const QByteArray entry = sandbox.userEntry(QStringLiteral("open-tab_here.txt.desktop"));
    // The tab is replaced by an underscore in the entry's file name, and it must not stand raw in
    // the text either.
    EXPECT_FALSE(entry.contains('\t')) << entry.constData();
    EXPECT_EQ(validatorComplaints(sandbox.userFolder() + QStringLiteral("/open-tab_here.txt.desktop")), QString());
    const QList<LoginItem> items = listed();
    const LoginItem* item = byPath(items, tabbed);
    ASSERT_NE(item, nullptr) << "the entry opens exactly the file with the tab";
    EXPECT_TRUE(item->resolvable);

    // A Latin-1 name ("café" with é as the byte E9) is no UTF-8, but it is
    // a file all the same.
    const QByteArray latin1 = QFile::encodeName(sandbox.path(QStringLiteral("home/docs/"))) + "caf\xe9.txt";
    // Created with the system call, because the name has to reach the disk with the byte E9
    // unchanged.
    const int descriptor = ::open(latin1.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
    ASSERT_TRUE(loginItems().addItem(latin1).ok());
    // Found by pattern, which leaves open what the entry's file name has in place of the odd byte.
    const QStringList written = QDir(sandbox.userFolder()).entryList({QStringLiteral("open-caf*")}, QDir::Files);
    ASSERT_EQ(written.size(), 1);
    const QString entryFile = sandbox.userFolder() + QLatin1Char('/') + written.first();
    // The byte E9 becomes %E9 in a file URL. A percent sign begins a field code in Exec and has to
    // be doubled, which gives %%E9.
    EXPECT_TRUE(sandbox.userEntry(written.first()).contains("Exec=xdg-open \"file://" + QFile::encodeName(sandbox.path(QStringLiteral("home/docs/")))
                                                           + "caf%%E9.txt\"\n"))
        << sandbox.userEntry(written.first()).constData();
    EXPECT_EQ(validatorComplaints(entryFile), QString());
    bool found = false;
    // Looks the item up by its entry file, since a path held as text is no reliable key for a name
    // that is not UTF-8.
    for (const LoginItem& listedItem : listed()) {
        if (listedItem.file == entryFile) {
            found = true;
            EXPECT_TRUE(listedItem.resolvable) << "the file is found by its bytes";
        }
    }
    EXPECT_TRUE(found);
}

// Runs the whole program, so the exit status and the error text are checked along with the entry:
// 0 for an add that worked, 1 for one that was refused.
TEST(LinuxLoginItemsTest, CommandLineAddSaysWhatItDid)
{
    AutostartSandbox sandbox;
    const QString hidden = sandbox.writeFile(QStringLiteral("home/hidden.desktop"),
                                             "[Desktop Entry]\nType=Application\nName=Quiet\nExec=/bin/true\nHidden=true\n");
    const ZelvornRun added = runZelvorn({QStringLiteral("startup"), QStringLiteral("add"), hidden});
    EXPECT_EQ(added.status, 0) << added.err.toStdString();
    // The source says Hidden=true; being listed shows that the copy made from the command line
    // drops the key as well.
    EXPECT_NE(byName(listed(), QStringLiteral("Quiet")), nullptr);

    const QString broken = sandbox.writeFile(QStringLiteral("home/broken.desktop"),
                                             "[Desktop Entry]\nType=Application\nName=Broken\nExec=/no/such/program\n");
    const ZelvornRun refused = runZelvorn({QStringLiteral("startup"), QStringLiteral("add"), broken});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("would never start: /no/such/program cannot be found"))) << refused.err.toStdString();
    EXPECT_EQ(byName(listed(), QStringLiteral("Broken")), nullptr);

    // A name that is not UTF-8, as the command line gives it: as bytes.
    const QByteArray latin1 = QFile::encodeName(sandbox.path(QStringLiteral("home/"))) + "caf\xe9.txt";
    ::close(::open(latin1.constData(), O_CREAT | O_WRONLY, 0644));
    // The arguments are passed as bytes, since turning the name into a QString first could lose
    // the byte E9.
    const ZelvornRun bytes = runZelvornWithBytes({"startup", "add", latin1});
    EXPECT_EQ(bytes.status, 0) << bytes.err.toStdString();
    EXPECT_EQ(QDir(sandbox.userFolder()).entryList({QStringLiteral("open-caf*")}, QDir::Files).size(), 1);
}

// Removing an entry that only the user has deletes its file. Where the machine has an entry of
// that name, the user's folder must hold a hidden one instead.
TEST(LinuxLoginItemsTest, RemovesUserEntriesAndMasksTheMachinesOwn)
{
    AutostartSandbox sandbox;
    const QByteArray systemText = "Name=System\nExec=/bin/true\n";
    const QString systemFile = sandbox.writeSystemEntry(QStringLiteral("system.desktop"), systemText);
    sandbox.writeSystemEntry(QStringLiteral("override.desktop"), "Name=FromSystem\nExec=/bin/echo\n");
    sandbox.writeUserEntry(QStringLiteral("override.desktop"), "Name=Mine\nExec=/bin/cat\n");
    const QString userFile = sandbox.writeUserEntry(QStringLiteral("user.desktop"), "Name=User\nExec=/bin/ls\n");
    sandbox.writeUserEntry(QStringLiteral("gone.desktop"), "Name=Gone\nExec=/no/such/program\n");

    struct Case {
        QString name;
        // What the user's folder holds afterwards under that entry's file name.
        bool userFileHidden;
    };
    const QList<Case> cases{
        {QStringLiteral("User"), false},
        {QStringLiteral("System"), true},
        // Deleting the user's copy would bring the machine's entry back.
        {QStringLiteral("Mine"), true},
        {QStringLiteral("Gone"), false},
    };
    // The cases run one after another in the same sandbox, so each begins with what the earlier
    // removals left and takes a fresh list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QList<LoginItem> items = listed();
        const LoginItem* item = byName(items, c.name);
        ASSERT_NE(item, nullptr);
        const QString fileName = QFileInfo(item->file).fileName();
        ASSERT_TRUE(loginItems().removeItem(*item).ok());
        const QList<LoginItem> after = listed();
        EXPECT_EQ(byName(after, c.name), nullptr);
        // This name would appear after the removal of Mine if the user's override.desktop were
        // simply deleted.
        EXPECT_EQ(byName(after, QStringLiteral("FromSystem")), nullptr);
        // userEntry() is empty for a missing file, so a deleted entry counts as not hidden here.
        // Whether the file is really gone is checked next.
        EXPECT_EQ(sandbox.userEntry(fileName).contains("Hidden=true"), c.userFileHidden);
        if (!c.userFileHidden) {
            EXPECT_FALSE(QFileInfo::exists(sandbox.userFolder() + QLatin1Char('/') + fileName));
        }
    }
    QFile system(systemFile);
    ASSERT_TRUE(system.open(QIODevice::ReadOnly));
    EXPECT_EQ(system.readAll(), "[Desktop Entry]\nType=Application\n" + systemText) << "the machine's entry is never edited";
    EXPECT_FALSE(QFileInfo::exists(userFile));
}

// An item's file field is what the removal goes by, and the caller can set it to anything, so the
// location has to be checked before a file is touched.
TEST(LinuxLoginItemsTest, RefusesToRemoveFilesOutsideTheAutostartFolders)
{
    AutostartSandbox sandbox;
    const QString elsewhere = sandbox.writeFile(QStringLiteral("home/keep.desktop"), "[Desktop Entry]\nType=Application\nExec=/bin/true\n");
    LoginItem item;
    item.name = QStringLiteral("Keep");
    item.file = elsewhere;
    EXPECT_FALSE(loginItems().removeItem(item).ok());
    // This path begins with the user's folder, but the two steps up lead to the sandbox's root and
    // on to home/keep.desktop. Comparing the beginning of the path is therefore not enough.
    item.file = sandbox.userFolder() + QStringLiteral("/../../home/keep.desktop");
    EXPECT_FALSE(loginItems().removeItem(item).ok());
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
}

TEST(MacLoginItemsTest, SystemEventsScriptsAndTheirAnswer)
{
    Sandbox sandbox(QStringLiteral("macos"));
    sandbox.useStandins({QStringLiteral("/usr/bin/osascript")});
    // toolroot stands for the root of the file system, so /Applications/Notes.app exists for the
    // listing and /Applications/Gone.app does not.
    sandbox.writeFile(QStringLiteral("toolroot/Applications/Notes.app/Contents/Info.plist"), "x");
    // Each line of the answer is a name, a tab and a path. The first two lines share one path and
    // become a single item under the first name, so three lines give two items.
    sandbox.answerAnything(QStringLiteral("osascript"),
                           "Notes\t/Applications/Notes.app\nNotes again\t/Applications/Notes.app\nGone\t/Applications/Gone.app\n");
    const QList<LoginItem> items = listed();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].name, QStringLiteral("Notes"));
    EXPECT_TRUE(items[0].resolvable);
    EXPECT_EQ(items[1].path, QStringLiteral("/Applications/Gone.app"));
    EXPECT_FALSE(items[1].resolvable);

    // Drops the call made by the listing, so that the log holds just the removal and the add.
    sandbox.clearCalls();
    ASSERT_TRUE(loginItems().removeItem(items[1]).ok());
    ASSERT_TRUE(loginItems().addItem("/Users/me/My \"File\".txt").ok());
    const QList<QStringList> calls = sandbox.callsOf(QStringLiteral("osascript"));
    ASSERT_EQ(calls.size(), 2);
    // The item is picked by its path and not by its name. value(1) is the second argument of
    // osascript, the script itself, and is empty instead of failing when there is none.
    EXPECT_EQ(calls[0].value(1),
              QStringLiteral("tell application \"System Events\" to delete (first login item whose path is \"/Applications/Gone.app\")"));
    // Inside the AppleScript string the quotes around File must carry a backslash, or the string
    // would end early.
    EXPECT_EQ(calls[1].value(1), QStringLiteral("tell application \"System Events\" to make login item at end with properties "
                                                "{path:\"/Users/me/My \\\"File\\\".txt\", hidden:false}"));

    // When osascript fails, the listing has to fail too and not pass for an empty list. The error
    // number from its output must stay in the message.
    sandbox.answerAnything(QStringLiteral("osascript"), {}, 1, "execution error: Not authorised to send Apple events (-1743)\n");
    const ResultOf<QList<LoginItem>> refused = loginItems().loginItems();
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().contains(QStringLiteral("-1743")));
}

} // namespace

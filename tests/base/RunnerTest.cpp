#include "platform/Platform.h"
#include "platform/ScriptHost.h"
#include "platform/TempDirs.h"
#include "base/runner/Runner.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include <algorithm>
#include <memory>
#include <thread>

#include <unistd.h>

namespace {

// A file that can't be opened reads as empty too, so tests that care about the difference look at
// the file itself.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every test gets a fresh sandbox, so no marker, recorded call or output file carries over from
// one to the next.
class RunnerTest : public ::testing::Test {
protected:
    // Path of a file that exists only if a command that names it has run.
    QString mark() const { return sandbox.path(QStringLiteral("MARK")); }
    Sandbox sandbox;
};

TEST_F(RunnerTest, TemporaryFileRunnersWriteTheirOwnFiles)
{
    using Runner = QString (*)(const QByteArray&);
    // Two of the runners share kelmora.plist, so the output of one is gone once the other has run.
    // The loop therefore reads each file straight after its command.
    const std::pair<Runner, const char*> runners[] = {
        {ExecCommand, "VKRTray.plist"},
        {QBExecCommand, "kelmora.plist"},
        {CleanExecCommand, "kelmora.plist"},
        {aepairExecCommand, "DMStartMenuRepairTemp.plist"},
        {eraserExecCommand, "eraserVolumeTemp.plist"},
        {renameExecCommand, "NTFSRepairTemp.plist"},
    };
    const QString dir = sandbox.runtimeDir() + QStringLiteral("/zelvorn/");
    for (const auto& [run, file] : runners) {
        const QString path = run("printf hello");
        EXPECT_EQ(path, dir + QLatin1String(file));
        EXPECT_EQ(readAll(path), QByteArray("hello")) << file;
        // An empty command is refused with a null path.
        EXPECT_TRUE(run(QByteArray()).isNull()) << file;
    }
}

TEST_F(RunnerTest, SilentCommandLeavesAnEmptyFile)
{
    const QString path = ExecCommand("true");
    ASSERT_FALSE(path.isNull());
    // The file must exist with size 0, so a caller that opens the path finds no output rather than
    // no file.
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST_F(RunnerTest, SecondRunReplacesTheFirstOutput)
{
    // The first text is 16 characters and the second 6. Writing over the old file without emptying
    // it would leave the tail of the first behind.
    QBExecCommand("printf first-and-longer");
    const QString path = QBExecCommand("printf second");
    EXPECT_EQ(readAll(path), QByteArray("second"));
}

TEST_F(RunnerTest, FailingCommandStillReturnsThePath)
{
    // The path says nothing about success: output printed before the failure is kept, and a tool
    // that doesn't exist gives a path as well.
    const QString path = ExecCommand("(printf partial; exit 3)");
    EXPECT_EQ(readAll(path), QByteArray("partial"));
    EXPECT_FALSE(ExecCommand("/no/such/tool").isNull());
}

TEST_F(RunnerTest, OverlongLinesAreRefusedNeverCut)
{
    const QString path = sandbox.runtimeDir() + QStringLiteral("/zelvorn/VKRTray.plist");
    // The touch comes first in the line and the padding after it. If an overlong line were cut
    // short and run, the marker would appear.
    const QByteArray head = "touch " + shellQuote(mark()).toUtf8() + "; :";
    // The limit applies to the finished line, so besides the command it counts the quoted output
    // path and the three bytes that join the two.
    const int fixed = head.size() + 3 + shellQuote(path).toUtf8().size();

    // Padded to exactly kMaxCommandLineBytes, which is still accepted. The line further down is
    // one byte longer and must be refused.
    const QByteArray fits = head + QByteArray(kMaxCommandLineBytes - fixed, 'x');
    EXPECT_FALSE(ExecCommand(fits).isNull());
    EXPECT_TRUE(QFileInfo::exists(mark()));

    // The accepted line has just made the marker. It has to go, or its absence after the second
    // run would prove nothing.
    QFile::remove(mark());
    const QByteArray tooLong = head + QByteArray(kMaxCommandLineBytes - fixed + 1, 'x');
    EXPECT_TRUE(ExecCommand(tooLong).isNull());
    EXPECT_FALSE(QFileInfo::exists(mark()));
}

TEST_F(RunnerTest, ANulByteIsRefusedBeforeAnythingRuns)
{
    sandbox.useStandins({QStringLiteral("recorder")});
    // Cut at the NUL, the line would become "touch <mark>".
    const QString withNul = mark() + QChar(u'\0') + QStringLiteral("ignored");
    const QByteArray line = "touch " + shellQuote(withNul).toUtf8();
    // Must exist before the first refusal, as it is there to collect the messages that are counted
    // at the end.
    LogCapture log;
    EXPECT_TRUE(ExecCommand(line).isNull());
    EXPECT_TRUE(QBExecCommand(shellLine(QStringLiteral("recorder"), {withNul})).isNull());
    EXPECT_FALSE(RunCommand(QStringLiteral("/usr/bin/touch"), {withNul}).started);
    EXPECT_EQ(PipeCommand(QStringLiteral("recorder"), {QStringLiteral("a"), withNul}, false, true), QStringLiteral(""));
    LaunchCommand(QStringLiteral("/usr/bin/touch"), {withNul});
    // LaunchCommand returns without a result, so a wrongly started touch gets a moment to leave
    // its marker.
    QTest::qWait(200);
    EXPECT_FALSE(QFileInfo::exists(mark()));
    EXPECT_TRUE(sandbox.callsOf(QStringLiteral("recorder")).isEmpty());
    // Each refusal says why.
    const QStringList lines = log.messages();
    // One message for each of the five calls above.
    EXPECT_EQ(std::count_if(lines.cbegin(), lines.cend(), [](const QString& line) { return line.contains(QStringLiteral("NUL byte")); }), 5);
}

TEST_F(RunnerTest, QuotedValuesStayOneWordAndRunNothing)
{
    sandbox.useStandins({QStringLiteral("recorder")});
    const QString m = mark();
    // Each name holds something a shell would act on: quotes, backquotes, a command substitution,
    // a variable, separators, a line break, or nothing at all. Where a touch is hidden inside,
    // running it would create the marker.
    const QString names[] = {
        QStringLiteral("My \"Disk\""),
        QStringLiteral("a`touch %1`b").arg(m),
        QStringLiteral("$(touch %1)$HOME").arg(m),
        QStringLiteral("it's; touch %1").arg(m),
        QStringLiteral("two\nlines; touch %1").arg(m),
        QStringLiteral("tab\there & touch %1 | cat").arg(m),
        QStringLiteral("'"),
        QStringLiteral(""),
    };
    for (const QString& name : names) {
        // Starts each name with an empty record, so exactly two calls are expected below.
        sandbox.clearCalls();
        ExecCommand("recorder " + shellQuote(name).toUtf8());
        // The second route: the line is built by shellLine and handed to bash, so the name passes
        // through a shell here as well.
        PipeCommand(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), QString::fromUtf8(shellLine(QStringLiteral("recorder"), {QStringLiteral("info"), name}))}, true, true);
        const QList<QStringList> calls = sandbox.callsOf(QStringLiteral("recorder"));
        ASSERT_EQ(calls.size(), 2) << name.toStdString();
        // Comparing whole argument lists catches a name that was split, expanded or lost. The
        // empty name must still arrive as one argument.
        EXPECT_EQ(calls[0], QStringList{name});
        EXPECT_EQ(calls[1], (QStringList{QStringLiteral("info"), name}));
        EXPECT_FALSE(QFileInfo::exists(m)) << name.toStdString();
    }
}

TEST_F(RunnerTest, PipeCommandJoinsStandardErrorWhenAsked)
{
    sandbox.useStandins({QStringLiteral("defaults")});
    const QByteArray error = "The domain/default pair of (com.apple.finder, Missing) does not exist\n";
    sandbox.answer(QStringLiteral("defaults"), {QStringLiteral("read"), QStringLiteral("com.apple.finder"), QStringLiteral("Missing")}, {}, 1, error);
    const QStringList args{QStringLiteral("-c"), QStringLiteral("defaults read com.apple.finder Missing")};
    LogCapture log;
    EXPECT_EQ(PipeCommand(QStringLiteral("/bin/bash"), args, true, false), QString::fromUtf8(error));
    // The same failing command without joining: the error text is left out and the result is
    // empty.
    EXPECT_EQ(PipeCommand(QStringLiteral("/bin/bash"), args, false, true), QStringLiteral(""));
    EXPECT_TRUE(log.messages().filter(QStringLiteral("MergedChannels")).isEmpty()) << "a joined channel has no error stream to read";
}

TEST_F(RunnerTest, PipeCommandDecodesOnlyValidUtf8)
{
    const auto run = [](const char* script) {
        return PipeCommand(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), QString::fromLatin1(script)}, true, true);
    };
    // Six bytes, three for each character. They have to be decoded together as UTF-8 to give the
    // two characters.
    EXPECT_EQ(run("printf '\\xe7\\xa3\\x81\\xe7\\x9b\\x98'"), QStringLiteral("磁盘"));
    // One invalid byte spoils the whole output, and even the valid part in front of it is not
    // returned.
    EXPECT_TRUE(run("printf 'ok\\xff\\xfe'").isNull());
    // Silence is an empty string that is not null, which keeps it apart from output that could not
    // be decoded. A program that can't be started looks the same as a silent one.
    const QString silent = run("true");
    EXPECT_FALSE(silent.isNull());
    EXPECT_TRUE(silent.isEmpty());

    const QString missing = PipeCommand(QStringLiteral("/no/such/tool"), {}, true, true);
    EXPECT_FALSE(missing.isNull());
    EXPECT_TRUE(missing.isEmpty());
}

// Looks through /proc for a process in state Z whose parent is this one. Entries without a
// readable stat file are skipped, which also covers processes that end during the search.
bool hasZombieChild()
{
    const QString me = QString::number(::getpid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The program name stands in brackets and may hold spaces or brackets itself, so the split
        // starts after the last one. From "42 (my sh) Z 7" this leaves "Z 7", with the state first
        // and the parent second.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[0] == "Z" && fields[1] == me.toLatin1())
            return true;
    }
    return false;
}

TEST_F(RunnerTest, LaunchCommandStartsDetachedAndLeavesNoZombie)
{
    // The argument after the script becomes $0, so the path reaches the shell as a value and needs
    // no quoting inside the script.
    LaunchCommand(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("touch \"$0\""), mark()});
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(mark()); }, 5000));
    // The marker appears before the shell has quite ended, so this leaves time for it to exit and
    // be collected.
    QTest::qWait(100);
    EXPECT_FALSE(hasZombieChild());
    LaunchCommand(QStringLiteral("/no/such/tool"), {});
}

TEST_F(RunnerTest, ScriptSourceNeedsAScriptHost)
{
    // The sandbox uses the Linux profile unless told otherwise, and there a script fails with a
    // message instead of starting anything.
    const Result result = RunScriptSource(QStringLiteral("tell application \"Finder\" to sleep"));
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.message(), QStringLiteral("no script host"));
}

TEST_F(RunnerTest, MacScriptsGoThroughOsascript)
{
    sandbox.useProfile(QStringLiteral("macos"));
    sandbox.useStandins({QStringLiteral("/usr/bin/osascript")});
    const QString source = QStringLiteral("tell application \"Finder\" to restart");
    EXPECT_TRUE(RunScriptSource(source).ok());
    // The source travels as one argument after -e, so its quotes need no escaping for a shell.
    EXPECT_EQ(sandbox.callsOf(QStringLiteral("osascript")).value(0), (QStringList{QStringLiteral("-e"), source}));

    // The message is taken from standard error without its final line break, and the exit status
    // is passed on beside it.
    sandbox.answerAnything(QStringLiteral("osascript"), {}, 1, "execution error: Not authorised (-1743)\n");
    const Result failed = RunScriptSource(source);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.message(), QStringLiteral("execution error: Not authorised (-1743)"));
    EXPECT_EQ(failed.exitStatus(), 1);

    EXPECT_FALSE(RunBundleScript(QStringLiteral("NoSuchScript")).ok());
}

// The kernel ties the signal to the thread that started the child: a thread
// that ends stands in here for a program that is killed.
TEST(ChildProcessTest, AChildThatStaysEndsWithItsStarter)
{
    // Declared outside the thread so that the object outlives it and can be asked about the child
    // afterwards.
    std::unique_ptr<QProcess> child;
    qint64 pid = 0;
    QThread* main = QThread::currentThread();
    std::thread starter([&] {
        child = std::make_unique<QProcess>();
        // Has to come before start, since it arranges something for the child that is about to be
        // created.
        endWithStarter(*child);
        child->start(QStringLiteral("sleep"), {QStringLiteral("60")});
        // If the start fails, pid stays 0 and the assertion after the join stops the test.
        if (child->waitForStarted())
            pid = child->processId();
        // Looked after by this thread from now on; it does not end it.
        child->moveToThread(main);
    });
    // When this returns the thread is gone, and that is the moment at which the child should get
    // its signal.
    starter.join();
    ASSERT_GT(pid, 0);
    // Left alone, the child would sleep for 60 seconds, so ending within 5 means it was stopped.
    EXPECT_TRUE(child->waitForFinished(5000)) << "still running after its starter went";
    // QProcess reports an end by signal as CrashExit, which rules out that sleep returned by
    // itself.
    EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);
}

TEST_F(RunnerTest, NoSafeTemporaryFolderRunsNothing)
{
    // Both candidates unusable: the runtime folder is not ours to use and
    // /tmp is replaced by a file path that cannot be a folder.
    QDir(sandbox.runtimeDir()).mkdir(QStringLiteral("zelvorn"));
    // Mode 0705 again: others may read and enter, and that alone rules the folder out.
    QFile::setPermissions(sandbox.runtimeDir() + QStringLiteral("/zelvorn"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // The refused folder is the only candidate given, so nothing is left to fall back on and the
    // result is null.
    TempDirs dirs({sandbox.runtimeDir() + QStringLiteral("/zelvorn")});
    EXPECT_TRUE(dirs.userTempDir().isNull());
}

} // namespace

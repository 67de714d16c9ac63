#include "fs/FolderHandle.h"
#include "fs/RemovalProtocol.h"
#include "platform/Platform.h"
#include "platform/PrivilegedRunner.h"
#include "support/AdministratorStandins.h"
#include "support/Sandbox.h"
#include "support/TreeFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

using AdministratorStandins::installGrantingPkexec;
using AdministratorStandins::installHelper;

// Fills in the path and name as raw bytes and the identity that folder and entry have on disk at
// this moment. What identifyEntry returns is not looked at, so a name that does not exist still
// gives a request. The application and after fields keep their defaults for the caller to change.
RemovalRequest listed(const QString& folder, const QByteArray& name)
{
    RemovalRequest request;
    request.folderPath = QFile::encodeName(folder).toStdString();
    FolderHandle::identifyEntry(AT_FDCWD, request.folderPath.c_str(), request.folder);
    request.name = name.toStdString();
    FolderHandle::identifyEntry(AT_FDCWD, (request.folderPath + "/" + request.name).c_str(), request.entry);
    return request;
}

ResultOf<std::vector<RemovalReport>> removeWithAdministratorRights(const std::vector<RemovalRequest>& requests)
{
    return Platform::current().privilegedRunner().removeWithAdministratorRights(requests);
}

} // namespace

// Two requests must lead to a single pkexec call whose one argument is the helper's path, so the
// user is asked once and no file name appears on the command line.
TEST(PrivilegedRunnerTest, SendsTheWholeRunToTheHelperInOneCall)
{
    Sandbox sandbox;
    installGrantingPkexec(sandbox);
    const QString helper = installHelper(sandbox);
    sandbox.writeFile(QStringLiteral("home/.config/Foo/settings"), "keep");
    // The helper's user is the one running the tests, whose home this
    // sandbox is not: it refuses everything, from what it knows itself.
    const QByteArray hostile("\xff\xfe\n'$(x)");
    // The second name holds bytes that are not UTF-8, a newline, a quote and a shell substitution.
    // It has to reach the helper and come back in the report byte for byte.
    std::vector<RemovalRequest> requests{listed(sandbox.path("home/.config"), "Foo"), listed(sandbox.path("home/.config"), hostile)};
    // The value is an index into the same run: the second request follows request 0.
    requests[1].after = 0;

    const auto result = removeWithAdministratorRights(requests);
    ASSERT_TRUE(result.ok()) << result.describe().toStdString();
    EXPECT_EQ(sandbox.callsOf(QStringLiteral("pkexec")), QList<QStringList>{{helper}});
    const std::vector<RemovalReport>& reports = result.value();
    // The reports are read by index below, in the order of the requests, so a wrong count must end
    // the test here.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FALSE(reports[0].gone);
    EXPECT_EQ(reports[0].reason, LeftReason::Scope);
    EXPECT_NE(reports[0].detail.find("not directly inside a searched folder"), std::string::npos) << reports[0].detail;
    EXPECT_FALSE(reports[1].gone);
    EXPECT_EQ(reports[1].reason, LeftReason::Scope);
    EXPECT_NE(reports[1].detail.find(hostile.toStdString()), std::string::npos) << reports[1].detail;
    EXPECT_TRUE(QFile::exists(sandbox.path("home/.config/Foo/settings")));
}

// Four requests cover a folder that may go, one that may not, an application's folder, and one
// that follows a refused request.
TEST(PrivilegedRunnerTest, TheHelperRemovesWhatItsRulesAllowInTheAskingUsersHome)
{
    Sandbox sandbox;
    // The home folder comes from the user database and not from HOME, because the helper looks
    // there too and the mount has to cover that very path. canonicalFilePath() resolves links and
    // is empty for a folder that does not exist, which leads to the skip below.
    const passwd* user = ::getpwuid(::getuid());
    const QString home = user ? QFileInfo(QFile::decodeName(user->pw_dir)).canonicalFilePath() : QString();
    if (home.isEmpty() || !TreeFixtures::inMountNamespace(QStringLiteral("true")).ran)
        GTEST_SKIP() << "no home folder or no mount namespace here";
    // pkexec runs the helper in a mount namespace of its own in which the
    // asking user's home is the sandbox's: the helper finds it in the user
    // database as always, and the real home is never reached.
    const QString script = sandbox.writeFile(
        QStringLiteral("toolroot/usr/bin/pkexec"),
        "#!/bin/sh\n"
        "line=pkexec; for a in \"$@\"; do line=\"$line\t$a\"; done\n"
        "printf '%s\\n' \"$line\" >> \"$STANDIN_LOG\"\n"
        "exec unshare --user --map-root-user --mount sh -c 'mount --bind \"$1\" \"$2\" && shift 2 && exec env -i "
        "PKEXEC_UID=\"$0\" ASAN_OPTIONS=\"$ASAN_OPTIONS\" UBSAN_OPTIONS=\"$UBSAN_OPTIONS\" \"$@\"' \"$(id -u)\" \""
            + QFile::encodeName(sandbox.path("home")) + "\" \"" + QFile::encodeName(home) + "\" \"$@\"\n");
    // In the script, the inner shell gets the user id as $0, the sandbox's home as $1 and the real
    // home as $2; after "shift 2" the helper's command line is left in "$@". "id -u" runs before
    // unshare, since --map-root-user makes it 0 inside. The && chain keeps the helper from running
    // when the mount fails. The script is started as a program, so it needs the execute
    // permission.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    installHelper(sandbox);
    for (const char* file : {"home/.config/Foo/settings", "home/.config/autostart/foo.desktop", "home/.cache/Foo/blob",
                             "home/Applications/Suite/Tool/tool", "home/Applications/Suite/Other/other"})
        sandbox.writeFile(QString::fromLatin1(file), "bytes");
    // Listed where the helper will find them: below the user's home.
    const auto inHome = [&](const QString& folder, const QByteArray& name, bool application = false, int after = -1) {
        // The identity is read through the sandbox's path and the path is then replaced by the one
        // the helper will see. Both name the same folder once the bind mount is in place, so the
        // identity still fits.
        RemovalRequest request = listed(sandbox.path("home/" + folder), name);
        request.folderPath = QFile::encodeName(home + QLatin1Char('/') + folder).toStdString();
        request.application = application;
        // An index into the run, or -1 for a request that follows no other.
        request.after = after;
        return request;
    };
    const std::vector<RemovalRequest> requests{inHome(".config", "Foo"), inHome(".config", "autostart"),
                                               inHome("Applications/Suite", "Tool", true), inHome(".cache", "Foo", false, 1)};

    const auto result = removeWithAdministratorRights(requests);
    ASSERT_TRUE(result.ok()) << result.describe().toStdString();
    ASSERT_EQ(result.value().size(), 4u);
    // In the order of the requests. The autostart folder is refused although it lies in .config
    // just as Foo does. The .cache entry follows request 1, which is that refused one, and so
    // stays as well.
    const std::vector<std::pair<bool, LeftReason>> expected{
        {true, LeftReason::None}, {false, LeftReason::Scope}, {true, LeftReason::None}, {false, LeftReason::Scope}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.value()[i].gone, expected[i].first) << result.value()[i].detail;
        EXPECT_EQ(result.value()[i].reason, expected[i].second) << result.value()[i].detail;
    }
    EXPECT_FALSE(QFile::exists(sandbox.path("home/.config/Foo")));
    EXPECT_TRUE(QFile::exists(sandbox.path("home/.config/autostart/foo.desktop")));
    EXPECT_FALSE(QFile::exists(sandbox.path("home/Applications/Suite/Tool")));
    // Only the named entry of the shared Suite folder may go; its neighbour stays.
    EXPECT_TRUE(QFile::exists(sandbox.path("home/Applications/Suite/Other/other")));
    EXPECT_TRUE(QFile::exists(sandbox.path("home/.cache/Foo/blob")));
    EXPECT_EQ(sandbox.callsOf(QStringLiteral("pkexec")).size(), 1);
}

// Each step supplies what the step before lacked, which shows the order of the runner's checks:
// pkexec, then the helper, then the requests themselves. The log of pkexec calls is read at the
// end and has to be empty for all four attempts.
TEST(PrivilegedRunnerTest, SaysWhatIsMissingBeforeAskingAnything)
{
    Sandbox sandbox;
    sandbox.writeFile(QStringLiteral("home/.config/Foo/settings"), "keep");
    const std::vector<RemovalRequest> requests{listed(sandbox.path("home/.config"), "Foo")};

    auto result = removeWithAdministratorRights(requests);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.message().contains("/usr/bin/pkexec is not installed")) << result.describe().toStdString();

    installGrantingPkexec(sandbox);
    result = removeWithAdministratorRights(requests);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.message().contains("removal helper is not installed at")) << result.describe().toStdString();
    EXPECT_TRUE(result.message().contains(AdministratorStandins::installedHelperPath()));

    installHelper(sandbox);
    RemovalRequest cut = requests[0];
    // The length of 6 keeps the bytes after the NUL; without it the string would end at "Foo". A
    // reader that stops at the NUL would take this for the existing entry Foo.
    cut.name = std::string("Foo\0/x", 6);
    result = removeWithAdministratorRights({cut});
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.message().contains("NUL")) << result.describe().toStdString();

    // An empty run is a success with no reports, and it does not ask for rights.
    result = removeWithAdministratorRights({});
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.value().empty());
    EXPECT_TRUE(sandbox.callsOf(QStringLiteral("pkexec")).isEmpty());
    EXPECT_TRUE(QFile::exists(sandbox.path("home/.config/Foo/settings")));
}

// pkexec exits with 126 when the user dismisses the dialog and with 127 when authorization fails.
// Both give the same message, while the exit status stays readable in the result.
TEST(PrivilegedRunnerTest, RightsNotGivenRemoveNothing)
{
    for (const int status : {126, 127}) {
        SCOPED_TRACE(status);
        Sandbox sandbox;
        sandbox.useStandins({QStringLiteral("/usr/bin/pkexec")});
        sandbox.answerAnything(QStringLiteral("pkexec"), {}, status, "Not authorized\n");
        installHelper(sandbox);
        sandbox.writeFile(QStringLiteral("home/.config/Foo/settings"), "keep");

        const auto result = removeWithAdministratorRights({listed(sandbox.path("home/.config"), "Foo")});
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.message(), QStringLiteral("administrator rights were not given"));
        EXPECT_EQ(result.exitStatus(), status);
        EXPECT_EQ(sandbox.callsOf(QStringLiteral("pkexec")).size(), 1);
        EXPECT_TRUE(QFile::exists(sandbox.path("home/.config/Foo/settings")));
    }
}

// The helper's own status 2 and its error text come back through the runner, unlike 126 and 127,
// which are reported as rights not given.
TEST(PrivilegedRunnerTest, TheHelperStartedWithoutPkexecRefusesToRun)
{
    Sandbox sandbox;
    installGrantingPkexec(sandbox, "");
    installHelper(sandbox);
    const auto result = removeWithAdministratorRights({listed(sandbox.path("home"), ".config")});
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.message().contains("PKEXEC_UID is missing")) << result.describe().toStdString();
    EXPECT_EQ(result.exitStatus(), 2);
}

// Starts the helper without the runner, so that it meets input the runner would not send. Unusable
// request data ends with status 1, a wrong way of starting it with status 2.
TEST(PrivilegedRunnerTest, TheHelperTakesNoBadInput)
{
    Sandbox sandbox;
    std::string oneRequest;
    std::string error;
    ASSERT_TRUE(RemovalProtocol::encodeRequests({listed(sandbox.path("home"), ".config")}, oneRequest, error));
    std::string tooMany = oneRequest;
    // Changing one byte of a valid stream is enough to make the helper complain about the number
    // of requests, so no huge stream has to be built.
    tooMany[9] = char(0x7f);
    // One byte above the limit, the smallest input that has to be refused for its size.
    const QString oversized = sandbox.writeFile(QStringLiteral("oversized"), QByteArray(qsizetype(RemovalProtocol::maxRequestBytes() + 1), 'x'));
    const QString uid = QString::number(::getuid());
    // A null pkexecUid leaves the variable unset, and a non-empty inputFile is used in place of
    // input. The text in says has to appear in the helper's error output.
    struct Case {
        const char* what;
        QString pkexecUid;
        QStringList arguments;
        QByteArray input;
        QString inputFile;
        int status;
        const char* says;
    };
    // "0x0" would be root's id to a parser that accepts hexadecimal. 4294967295 is 2^32 - 1, which
    // as a 32-bit uid_t equals -1, the value system calls use for "no user".
    const std::vector<Case> cases{
        {"a request stream of another kind", uid, {}, "hello", {}, 1, "bad requests: not a stream of this kind"},
        {"a cut request", uid, {}, QByteArray::fromStdString(oneRequest.substr(0, oneRequest.size() - 1)), {}, 1, "ends early"},
        {"too many requests", uid, {}, QByteArray::fromStdString(tooMany), {}, 1, "more than"},
        {"more bytes than requests can have", uid, {}, {}, oversized, 1, "more request bytes than"},
        {"an argument", uid, {QStringLiteral("/")}, {}, {}, 2, "takes no arguments"},
        {"no user id", {}, {}, {}, {}, 2, "PKEXEC_UID is missing"},
        {"a user id that is no number", QStringLiteral("0x0"), {}, {}, {}, 2, "not a user id"},
        {"the user id of nobody at all", QStringLiteral("4294967295"), {}, {}, {}, 2, "not a user id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess helper;
        // Filled from nothing, so a PKEXEC_UID in the tests' own environment cannot reach the
        // helper.
        QProcessEnvironment environment;
        if (!c.pkexecUid.isNull())
            environment.insert(QStringLiteral("PKEXEC_UID"), c.pkexecUid);
        environment.insert(QStringLiteral("ASAN_OPTIONS"), qEnvironmentVariable("ASAN_OPTIONS"));
        helper.setProcessEnvironment(environment);
        if (!c.inputFile.isEmpty())
            helper.setStandardInputFile(c.inputFile);
        helper.start(AdministratorStandins::builtHelperPath(), c.arguments);
        ASSERT_TRUE(helper.waitForStarted());
        if (c.inputFile.isEmpty()) {
            helper.write(c.input);
            // Gives the helper its end of input; without it a helper that reads to the end would
            // wait until the timeout.
            helper.closeWriteChannel();
        }
        ASSERT_TRUE(helper.waitForFinished(60'000));
        EXPECT_EQ(helper.exitCode(), c.status);
        EXPECT_TRUE(helper.readAllStandardError().contains(c.says));
        // Reports go to standard output, so a refused start must leave it empty.
        EXPECT_TRUE(helper.readAllStandardOutput().isEmpty());
    }
}

// Both pkexec and the helper are in place here, so the refusal comes from the platform profile and
// not from a missing program.
TEST(PrivilegedRunnerTest, TheMacProfileHasNoAuthorizationService)
{
    Sandbox sandbox(QStringLiteral("macos"));
    installGrantingPkexec(sandbox);
    installHelper(sandbox);
    const auto result = removeWithAdministratorRights({listed(sandbox.path("home"), ".config")});
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.message().contains("no authorization service")) << result.describe().toStdString();
    EXPECT_TRUE(sandbox.callsOf(QStringLiteral("pkexec")).isEmpty());
}

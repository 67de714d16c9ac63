/*
 * Tests the update check, the first-run report and the machine identifier that the report carries.
 * The fixture writes settings that point at a loopback HTTP server; a test publishes a property
 * list there, check() runs the dialog to its end, and the area it shows is the outcome. The report
 * is judged by the requests the server recorded and by the captured log. The last tests do without
 * that server and call the functions for the address and the identifier directly.
 */
#include "platform/linux/LinuxSystemInfo.h"
#include "base/settings/PropertyList.h"
#include "base/settings/SettingsStore.h"
#include "update/InstallRequest.h"
#include "update/QBCheckUpdateViewController.h"
#include "support/DBusMock.h"
#include "base/Dispatch.h"
#include "update/Http.h"
#include "support/HttpServer.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <limits>

namespace {

using Area = QBCheckUpdateViewController::Area;

// Settings pointing the update check at a loopback server; a private empty
// system bus keeps the desktop's network service out of the answer.
class UpdateCheckTest : public ::testing::Test {
protected:
    // The installed build is 105, so the tests offer 106 for an update and 105 for none. The
    // server is a member and thus exists by now, which its base address requires.
    void SetUp() override
    {
        sandbox.writeFile(SettingsStore::path(), PropertyList::serialize(QVariantMap{
            {QStringLiteral("VersionCheck"), qint64(105)},
            {QStringLiteral("IniURL"), server.baseUrl() + QStringLiteral("/update/Zelvorn.plist")},
            {QStringLiteral("UpdateURL"), server.baseUrl() + QStringLiteral("/download/")},
            {QStringLiteral("InstallURL"), server.baseUrl()},
            {QStringLiteral("ReachabilityHost"), QStringLiteral("localhost")},
        }, PropertyList::Format::Xml));
    }

    // The path has to stay the one that IniURL names in SetUp(), or the check would not find the
    // offer.
    void publish(const QVariantMap& info) { server.respond(QStringLiteral("/update/Zelvorn.plist"), PropertyList::serialize(info, PropertyList::Format::Xml)); }

    // Constructing the dialog starts the check, and it must show the checking area before any
    // event is handled. The event loop then runs until the check is done, for at most 20 seconds.
    // The dialog is returned even on a timeout, so the caller's own expectations still run.
    std::unique_ptr<QBCheckUpdateViewController> check()
    {
        auto dialog = std::make_unique<QBCheckUpdateViewController>();
        EXPECT_EQ(dialog->shownArea(), Area::Checking);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isCheckDone(); }, 20000));
        return dialog;
    }

    // Declared first because the bus is built from it; members are destroyed in reverse order, so
    // the bus goes before the sandbox.
    Sandbox sandbox;
    PrivateBus system{sandbox, PrivateBus::Kind::System};
    HttpServer server;
};

TEST_F(UpdateCheckTest, SameBuildHasNoUpdate)
{
    // The build number is text here and an integer in the other tests; both forms must be
    // understood.
    publish({{QStringLiteral("VersionCheck"), QStringLiteral("105")}, {QStringLiteral("Version"), QStringLiteral("1.0.5")}});
    EXPECT_EQ(check()->shownArea(), Area::NoUpdate);
    EXPECT_EQ(server.requests(), QStringList{QStringLiteral("/update/Zelvorn.plist")});
}

TEST_F(UpdateCheckTest, NewerBuildShowsItsNotes)
{
    publish({{QStringLiteral("VersionCheck"), qint64(106)}, {QStringLiteral("Version"), QStringLiteral("1.0.6")},
             {QStringLiteral("1"), QStringLiteral("更快的任务管理")}, {QStringLiteral("2"), QStringLiteral("修复磁盘推出")}});
    auto dialog = check();
    EXPECT_EQ(dialog->shownArea(), Area::NewVersion);
    EXPECT_EQ(dialog->versionMessage(), QStringLiteral("Zelvorn1.0.6已经上线。是否立即下载？"));
    // The numbered keys of the offer are its notes, each shown as the key, a colon and the text.
    EXPECT_EQ(dialog->noteLines(), (QStringList{QStringLiteral("1:更快的任务管理"), QStringLiteral("2:修复磁盘推出")}));
    EXPECT_EQ(dialog->notesContentSize(), QSize(391, 140)) << "two short notes count 30 each; the minimum is 140";
    const QList<QRectF> frames = dialog->noteFrames();
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0].top(), 0);
    // The notes are stacked without a gap: the second begins where the first ends.
    EXPECT_EQ(frames[1].top(), frames[0].height());
    EXPECT_GE(frames[0].height(), 25);
}

TEST_F(UpdateCheckTest, NewerBuildWithoutNotes)
{
    // Notes are optional: the higher build number alone makes this an update.
    publish({{QStringLiteral("VersionCheck"), qint64(106)}, {QStringLiteral("Version"), QStringLiteral("1.0.6")}});
    auto dialog = check();
    EXPECT_EQ(dialog->shownArea(), Area::NewVersion);
    EXPECT_TRUE(dialog->noteLines().isEmpty());
}

TEST_F(UpdateCheckTest, WhatCannotBeReadSaysTheCheckFailed)
{
    const auto binary = [](const QVariantMap& map) { return PropertyList::serialize(map, PropertyList::Format::Binary); };
    // 1100 * 1024 is 1,126,400 characters, more than a megabyte even at one byte each. The offer
    // is otherwise well formed and newer, so only its size can make the check fail.
    const QByteArray huge = binary({{QStringLiteral("VersionCheck"), qint64(106)}, {QStringLiteral("1"), QString(QLatin1Char('x')).repeated(1100 * 1024)}});
    const struct {
        const char* name;
        QByteArray body;
        int status;
    } cases[] = {
        {"not a property list", "<html>not a property list</html>", 200},
        {"gone", "gone", 404},
        {"a key libplist cannot hand over", QByteArray::fromBase64("YnBsaXN0MDDRAQJhAAAJCAsOAAAAAAAAAQEAAAAAAAAAAwAAAAAAAAAAAAAAAAAAAA8="), 200},
        {"larger than a megabyte", huge, 200},
        {"no build number", binary({{QStringLiteral("Version"), QStringLiteral("1.0.6")}}), 200},
        {"a build number that is not a number", binary({{QStringLiteral("VersionCheck"), std::numeric_limits<double>::quiet_NaN()}}), 200},
        {"a build number no integer holds", binary({{QStringLiteral("VersionCheck"), 1e300}}), 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the answer of the previous case at the same path, so each new dialog meets its
        // own case.
        server.respond(QStringLiteral("/update/Zelvorn.plist"), c.body, c.status);
        const auto dialog = check();
        EXPECT_EQ(dialog->shownArea(), Area::CheckFailed);
        // A failed check must leave the stored build number as it was.
        EXPECT_EQ(SettingsStore::integerValue(SettingsStore::value(QStringLiteral("VersionCheck"))), 105);
    }
}

TEST_F(UpdateCheckTest, NotesShownAreCapped)
{
    QVariantMap info{{QStringLiteral("VersionCheck"), qint64(106)}, {QStringLiteral("Version"), QStringLiteral("1.0.6")}};
    // A QVariantMap sorts its keys as text, with "10" before "2". Ending on note 50 therefore
    // requires that the notes are taken in the order of their numbers before the list is cut.
    for (int k = 1; k <= 2000; ++k)
        info.insert(QString::number(k), QStringLiteral("改进 %1").arg(k));
    publish(info);
    const auto dialog = check();
    ASSERT_EQ(dialog->shownArea(), Area::NewVersion);
    const QStringList lines = dialog->noteLines();
    ASSERT_EQ(lines.size(), UpdateCheck::kMaxNotesShown);
    EXPECT_EQ(lines.last(), QStringLiteral("50:改进 50"));
}

TEST_F(UpdateCheckTest, TheInstallReportLogsLittleAndNoControlCharacters)
{
    // One repetition is 13 bytes, so 8000 of them make 104,000, well over the 65536 that the log
    // line mentions.
    const QByteArray forged = QByteArray("\x1b[2J\x1b[31mOK\r\n").repeated(8000);
    server.respond(QStringLiteral("/userinfo.php"), forged);
    LogCapture log;
    // Returns only when the reply has been dealt with, so the log can be read straight away.
    InstallRequest::sendInstallRequest();
    const QStringList lines = log.messages().filter(QStringLiteral("answered"));
    ASSERT_EQ(lines.size(), 1);
    const QString prefix = QStringLiteral("The first-run report was answered: HTTP 200, more than 65536 bytes: ");
    ASSERT_TRUE(lines[0].startsWith(prefix)) << lines[0].toStdString();
    const QString excerpt = lines[0].mid(prefix.size());
    EXPECT_LE(excerpt.size(), InstallRequest::kLoggedCharacters);
    // The escape bytes and the line break are dropped while the printable characters around them
    // stay, so the second repetition follows directly on the OK of the first.
    EXPECT_TRUE(excerpt.startsWith(QStringLiteral("[2J[31mOK[2J")));
    for (const QChar c : excerpt)
        EXPECT_TRUE(c.isPrint()) << int(c.unicode());
}

TEST_F(UpdateCheckTest, QuittingAbortsAStalledRequest)
{
    // Accepts connections and never answers.
    QTcpServer stalled;
    ASSERT_TRUE(stalled.listen(QHostAddress::LocalHost));
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/update/Zelvorn.plist").arg(stalled.serverPort()));
    // A promise cannot be copied, but a shared pointer to it can, along with the lambda that
    // captures it. It also keeps the promise alive for the worker if an assertion ends the test
    // early.
    auto done = std::make_shared<std::promise<Http::Response>>();
    std::future<Http::Response> response = done->get_future();
    // Longer than the test would wait: only the quit can end it.
    Dispatch::global([done, url] { done->set_value(Http::get(url, 120'000, UpdateCheck::kMaxReplyBytes)); });
    // The connection has to be there first; otherwise the quit might come before the request had
    // begun and nothing would be aborted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stalled.hasPendingConnections(); }, 5000));
    // Raises the signal by name, as it is private to QCoreApplication. The application itself
    // keeps running.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit");
    // The request's own limit is 120 seconds, so an answer within 30 can only come from the abort.
    ASSERT_EQ(response.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const Http::Response got = response.get();
    EXPECT_FALSE(got.ok);
    // New requests are refused at once while quitting.
    EXPECT_FALSE(Http::get(url, 120'000, UpdateCheck::kMaxReplyBytes).ok);
    // The quitting state outlives this test, and without the reset later tests would have their
    // requests refused.
    Http::resetForTesting();
}

TEST_F(UpdateCheckTest, NoNetworkIsSaidSo)
{
    // Names under .invalid are reserved and never resolve, so this works on any network.
    SettingsStore::setValue(QStringLiteral("ReachabilityHost"), QStringLiteral("no-such-host.invalid"));
    EXPECT_EQ(check()->shownArea(), Area::NoNetwork);
    // Reachability is tested before the offer is fetched, so the server must not have been asked
    // at all.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdateCheckTest, TallNotesGrowTheContent)
{
    const QString longNote = QString(QStringLiteral("很长的更新说明。")).repeated(30);
    const QFont font = [] {
        QFont f;
        f.setPointSizeF(10);
        return f;
    }();
    // Only numbered keys count as notes: "extra" is left out, and two notes remain.
    const std::optional<QVariantMap> offered = QVariantMap{{QStringLiteral("VersionCheck"), qint64(106)}, {QStringLiteral("1"), longNote},
                                                           {QStringLiteral("2"), QStringLiteral("短")}, {QStringLiteral("extra"), QStringLiteral("ignored")}};
    const UpdateOutcome outcome = UpdateCheck::whatIsNewVersionDiff(offered, 105, font);
    ASSERT_EQ(outcome.notes.size(), 2);
    const qreal tall = UpdateCheck::heightForStringDrawing(longNote, font, 200);
    // Below 140 the minimum height would apply and hide the sum that is checked next.
    EXPECT_GT(tall, 140);
    // The long note counts with its measured height and the short one with 30. If the long one
    // measured 300, the content would be 330 high and the second note would start at 300.
    EXPECT_EQ(outcome.contentHeight, tall + 30);
    EXPECT_EQ(outcome.notes[1].top, tall);
}

TEST_F(UpdateCheckTest, InstallButtonOpensTheDownloadPage)
{
    // Keeps a real browser from opening and records the arguments instead.
    sandbox.useStandins({QStringLiteral("xdg-open")});
    publish({{QStringLiteral("VersionCheck"), qint64(106)}, {QStringLiteral("Version"), QStringLiteral("1.0.6")}});
    auto dialog = check();
    dialog->updateClickHereAction();
    // The program is started in the background, so its call may be recorded only some time after
    // the action returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sandbox.callsOf(QStringLiteral("xdg-open")).isEmpty(); }, 5000));
    EXPECT_EQ(sandbox.callsOf(QStringLiteral("xdg-open")).value(0), QStringList{server.baseUrl() + QStringLiteral("/download/")});
}

// A machine id, and what sd_id128_get_machine_app_specific() makes of it
// with this program's application id.
constexpr char kMachineId[] = "3d1219c7a0b14b0c9f0e2a6d4c5b8e71";
constexpr char kAppSpecificId[] = "1C35F7B7-26E4-4497-9C19-D491A8CD80E3";

TEST_F(UpdateCheckTest, InstallRequestCarriesTheApplicationSpecificIdOnly)
{
    // The file ends in a newline that must not enter the calculation: the expected identifier
    // belongs to the bare id.
    sandbox.setEnv("ZELVORN_MACHINE_ID", sandbox.writeFile(QStringLiteral("etc/machine-id"), QByteArray(kMachineId) + "\n"));
    // Readable here, as it is to root and on machines that open it up.
    const QString dmi = sandbox.path(QStringLiteral("sys"));
    sandbox.writeFile(dmi + QStringLiteral("/class/dmi/id/product_uuid"), "4c4c4544-0042-3510-8052-b4c04f4e3332\n");
    sandbox.setEnv("ZELVORN_SYS_ROOT", dmi);

    LogCapture log;
    InstallRequest::sendInstallRequest();
    const QStringList requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    const QUrl target(requests.first());
    EXPECT_EQ(target.path(), QStringLiteral("/userinfo.php"));
    const QUrlQuery query(target);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("ptype")), QStringLiteral("Zelvorn"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("install")), QStringLiteral("1"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("uid")), QLatin1String(kAppSpecificId));
    // The first group of the hardware UUID is enough to recognise it, wherever in the address it
    // might turn up.
    EXPECT_FALSE(requests.first().contains(QStringLiteral("4c4c4544"), Qt::CaseInsensitive));
    EXPECT_FALSE(requests.first().contains(QLatin1String(kMachineId), Qt::CaseInsensitive));
    // The server did not know the page: its error names the address, which
    // the log must not repeat with the identifier in it.
    const QString logged = log.messages().join(QLatin1Char('\n'));
    EXPECT_TRUE(logged.contains(QStringLiteral("not delivered"))) << logged.toStdString();
    EXPECT_FALSE(logged.contains(QLatin1String(kAppSpecificId), Qt::CaseInsensitive)) << logged.toStdString();
}

TEST_F(UpdateCheckTest, ABuildWithoutAnUpdateServerAsksNoOne)
{
    // The current settings are loaded and written back without the three addresses, so the
    // installed build number stays in place.
    QVariantMap settings = SettingsStore::load();
    for (const QString& key : {QStringLiteral("IniURL"), QStringLiteral("UpdateURL"), QStringLiteral("InstallURL")})
        settings.remove(key);
    sandbox.writeFile(SettingsStore::path(), PropertyList::serialize(settings, PropertyList::Format::Xml));
    // Not even the reachability test goes out.
    SettingsStore::setValue(QStringLiteral("ReachabilityHost"), QStringLiteral("no-such-host.invalid"));

    // The unresolvable host would lead to NoNetwork, so the outcome below shows that the absent
    // address is noticed before reachability is tested.
    const auto dialog = check();
    EXPECT_EQ(dialog->shownArea(), Area::FromPackageManager);
    const QLabel* said = dialog->findChild<QLabel*>(QStringLiteral("noUpdateLabel"));
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->text(), QString::fromUtf8(UpdateCheck::kPackageManagerText));
    // The first-run report follows the same rule: without an InstallURL nothing is sent.
    InstallRequest::sendInstallRequest();
    EXPECT_TRUE(server.requests().isEmpty()) << server.requests().join(' ').toStdString();
}

TEST_F(UpdateCheckTest, DeadServerDoesNotHangTheRequest)
{
    SettingsStore::setValue(QStringLiteral("InstallURL"), QStringLiteral("http://127.0.0.1:9"));
    QElapsedTimer timer;
    timer.start();
    InstallRequest::sendInstallRequest();
    // The call blocks until it gives up, so its duration can be measured directly. The 3000 ms
    // leave room beyond its own time limit.
    EXPECT_LT(timer.elapsed(), InstallRequest::kTimeoutMs + 3000);
}

TEST(InstallUrlTest, MissingUidAndOddCharactersAreEncoded)
{
    Sandbox sandbox;
    sandbox.writeFile(SettingsStore::path(), PropertyList::serialize(QVariantMap{{QStringLiteral("InstallURL"), QStringLiteral("https://stats.example")}},
                                                                     PropertyList::Format::Xml));
    // A null identifier is sent as the literal text (null), so the uid parameter is present in
    // either case.
    EXPECT_EQ(InstallRequest::installUrl(QString()).toString(QUrl::FullyEncoded),
              QStringLiteral("https://stats.example/userinfo.php?uid=(null)&ptype=Zelvorn&install=1"));
    // The space becomes %20, the quotation mark %22 and the hash sign %23. A bare hash sign would
    // begin the fragment and cut ptype and install off the query.
    EXPECT_EQ(InstallRequest::installUrl(QStringLiteral("A B\"#")).toString(QUrl::FullyEncoded),
              QStringLiteral("https://stats.example/userinfo.php?uid=A%20B%22%23&ptype=Zelvorn&install=1"));
}

TEST(HardwareUuidTest, MachineIdIsNeverSentAsItIs)
{
    const QByteArray machineId = kMachineId;
    // The second argument is the application's own 16-byte key. The same machine id and key always
    // give the same identifier, while another key gives a different one, as checked below.
    const QString id = LinuxSystemInfo::appSpecificId(machineId, QByteArray(16, 'z'));
    // 32 hexadecimal digits and four hyphens.
    EXPECT_EQ(id.size(), 36);
    // Two groups of 8 and 4 digits, each with its hyphen, come before it, so index 14 is the first
    // digit of the third group, where a UUID keeps its version.
    EXPECT_EQ(id.at(14), QLatin1Char('4')) << "a version 4 UUID";
    // The machine id is written without hyphens, so they are removed first; otherwise they would
    // break up a match.
    EXPECT_FALSE(QString(id).remove(QLatin1Char('-')).contains(QString::fromLatin1(machineId), Qt::CaseInsensitive));
    EXPECT_EQ(LinuxSystemInfo::appSpecificId(machineId, QByteArray(16, 'z')), LinuxSystemInfo::appSpecificId(machineId, QByteArray(16, 'z')));
    EXPECT_NE(LinuxSystemInfo::appSpecificId(machineId, QByteArray(16, 'z')), LinuxSystemInfo::appSpecificId(machineId, QByteArray(16, 'y')));
    // A machine id of the wrong length gives a null string, not an identifier derived from bad
    // input.
    EXPECT_TRUE(LinuxSystemInfo::appSpecificId("short", QByteArray(16, 'z')).isNull());
}

TEST(HardwareUuidTest, MacReadsTheRegistry)
{
    Sandbox sandbox(QStringLiteral("macos"));
    sandbox.useStandins({QStringLiteral("/usr/sbin/ioreg")});
    const QByteArray registry = "+-o J314sAP  <class IOPlatformExpertDevice, id 0x100000240>\n    {\n      \"IOPlatformUUID\" = \"5F3B2C1A-0D4E-4F6A-8B9C-112233445566\"\n    }\n";
    sandbox.answerAnything(QStringLiteral("ioreg"), registry);
    // Each call asks ioreg again. A remembered identifier would make the two null checks below
    // fail.
    EXPECT_EQ(InstallRequest::getOrCreateUID(), QStringLiteral("5F3B2C1A-0D4E-4F6A-8B9C-112233445566"));
    EXPECT_EQ(sandbox.callsOf(QStringLiteral("ioreg")).value(0), (QStringList{QStringLiteral("-rd1"), QStringLiteral("-c"), QStringLiteral("IOPlatformExpertDevice")}));
    // The command succeeds here but its output lacks the property, and in the next case it fails
    // outright. Both must give a null identifier, not an empty or invented one.
    sandbox.answerAnything(QStringLiteral("ioreg"), "+-o Root  <class IOPlatformExpertDevice>\n");
    EXPECT_TRUE(InstallRequest::getOrCreateUID().isNull());
    sandbox.answerAnything(QStringLiteral("ioreg"), "", 1);
    EXPECT_TRUE(InstallRequest::getOrCreateUID().isNull());
}

} // namespace

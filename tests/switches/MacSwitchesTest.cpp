// The macOS profile against stand-ins for defaults, killall, open, date,
// osascript and sw_vers: the exact commands, their order, and the rules
// that read their answers.
#include "platform/Platform.h"
#include "platform/macos/MacSwitchBackend.h"
#include "base/settings/PropertyList.h"
#include "base/settings/SettingsStore.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "switches/SwitchEngine.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What defaults prints for a key that was never set. The cases pair it with exit code 1, and the
// loops below then put it on the error stream instead of standard output.
const QByteArray kMissingFinderKey =
    "2024-05-01 10:00:00.123 defaults[812:4051] \nThe domain/default pair of (com.apple.finder, CreateDesktop) does not exist\n";
const QByteArray kMissingDockKey =
    "2024-05-01 10:00:00.123 defaults[812:4051] \nThe domain/default pair of (com.apple.dock, autohide) does not exist\n";

QStringList args(std::initializer_list<const char*> words)
{
    QStringList list;
    for (const char* word : words)
        list << QString::fromUtf8(word);
    return list;
}

class MacSwitchesTest : public ::testing::Test {
protected:
    MacSwitchesTest()
    {
        // Tools given here by full path are recorded under their bare name, which is why the tests
        // look for "osascript" and "sw_vers". gsettings is listed because the night shift test
        // reads its result there.
        sandbox.useStandins({QStringLiteral("defaults"), QStringLiteral("killall"), QStringLiteral("open"), QStringLiteral("date"),
                             QStringLiteral("gsettings"), QStringLiteral("/usr/bin/osascript"), QStringLiteral("/usr/bin/sw_vers")});
        // 10.15.7 is the default for each test. At this version the Do Not Disturb probe asks
        // defaults; tests of the older, file-based probe set 10.14.6 before they call the engine.
        setSystemVersion("10.15.7");
    }

    void setSystemVersion(const char* version)
    {
        sandbox.answer(QStringLiteral("sw_vers"), {QStringLiteral("-productVersion")}, QByteArray(version) + '\n');
    }

    // Ends with a slash, so file names can be appended directly. The backend returns this same
    // string, slash included, when no file matches.
    QString byHost() const { return home() + QStringLiteral("/Library/Preferences/ByHost/"); }
    QString home() const { return sandbox.path(QStringLiteral("home")); }
    // The domain handed to defaults, without the host part or the .plist ending that the files on
    // disk carry. Paired with -currentHost in each expected command.
    QString notificationPrefs() const { return byHost() + QStringLiteral("com.apple.notificationcenterui"); }

    // The name must include the .plist ending, since it is appended as it stands. The directory is
    // created first because a fresh sandbox home need not have it.
    void writeByHost(const QString& name, const QVariantMap& dictionary)
    {
        QDir().mkpath(byHost());
        PropertyList::writeDictionary(byHost() + name, dictionary, PropertyList::Format::Binary);
    }

    // Calls other than the version query, once at least `count` are in
    // (toggles start their commands in the background).
    QList<QStringList> waitForCalls(int count)
    {
        // The result of the wait is dropped on purpose: after five seconds without enough calls
        // the short list is returned, and the caller's comparison then shows what is missing.
        QList<QStringList> calls;
        (void)QTest::qWaitFor([&] {
            calls = sandbox.calls();
            // The version query is left out because it is no part of the sequences under test.
            // Each entry starts with the program name, so value(0) identifies the tool.
            calls.removeIf([](const QStringList& call) { return call.value(0) == QLatin1String("sw_vers"); });
            return calls.size() >= count;
        }, 5000);
        // Anything that would arrive late must not be missed either.
        QTest::qWait(100);
        // Reads the record again after the pause, so a surplus command makes the list too long and
        // fails an exact comparison. Returning the list from the wait would hide it.
        calls = sandbox.calls();
        calls.removeIf([](const QStringList& call) { return call.value(0) == QLatin1String("sw_vers"); });
        return calls;
    }

    Sandbox sandbox{QStringLiteral("macos")};
};

TEST_F(MacSwitchesTest, ProbesApplyTheirRulesToTheToolsAnswer)
{
    // One row is one tool answer and the state the probe must derive from it. On means the switch
    // is active, so for the desktop icons it means that they are hidden.
    struct Case {
        const char* label;
        std::function<bool()> probe;
        QStringList command;
        QByteArray output;
        int exitCode;
        bool on;
    };
    // The two Finder keys are compared as text: CreateDesktop is on for "FALSE" but off for "0",
    // and AppleShowAllFiles is on for "TRUE" but off for "1". The Dock key does take "1" as on,
    // and the interface style matches in either case.
    const Case cases[] = {
        {"no CreateDesktop", SwitchEngine::getShowDesktopIcon, args({"read", "com.apple.finder", "CreateDesktop"}), kMissingFinderKey, 1, false},
        {"CreateDesktop boolean false", SwitchEngine::getShowDesktopIcon, args({"read", "com.apple.finder", "CreateDesktop"}), "0\n", 0, false},
        {"CreateDesktop FALSE", SwitchEngine::getShowDesktopIcon, args({"read", "com.apple.finder", "CreateDesktop"}), "FALSE\n", 0, true},
        {"AppleShowAllFiles TRUE", SwitchEngine::getShowAllFiles, args({"read", "com.apple.finder", "AppleShowAllFiles"}), "TRUE\n", 0, true},
        {"AppleShowAllFiles boolean true", SwitchEngine::getShowAllFiles, args({"read", "com.apple.finder", "AppleShowAllFiles"}), "1\n", 0, false},
        {"autohide 1", SwitchEngine::getDockHide, args({"read", "com.apple.dock", "autohide"}), "1\n", 0, true},
        {"autohide 0", SwitchEngine::getDockHide, args({"read", "com.apple.dock", "autohide"}), "0\n", 0, false},
        {"no autohide: the error text decides", SwitchEngine::getDockHide, args({"read", "com.apple.dock", "autohide"}), kMissingDockKey, 1, false},
        {"AppleInterfaceStyle Dark", SwitchEngine::getDarkMode, args({"read", "-g", "AppleInterfaceStyle"}), "Dark\n", 0, true},
        {"AppleInterfaceStyle dark", SwitchEngine::getDarkMode, args({"read", "-g", "AppleInterfaceStyle"}), "dark\n", 0, true},
        {"no AppleInterfaceStyle", SwitchEngine::getDarkMode, args({"read", "-g", "AppleInterfaceStyle"}), "", 1, false},
    };
    for (const Case& c : cases) {
        // Calls pile up over the rows, so the record is emptied here; otherwise the check for
        // exactly one read would fail from the second row on.
        sandbox.clearCalls();
        // Exit code 0 puts the row's text on standard output; any other code leaves that empty and
        // puts the text on the error stream.
        sandbox.answer(QStringLiteral("defaults"), c.command, c.exitCode == 0 ? c.output : QByteArray(), c.exitCode,
                       c.exitCode == 0 ? QByteArray() : c.output);
        EXPECT_EQ(c.probe(), c.on) << c.label;
        // Comparing the whole list pins both the arguments and the number of reads: a probe may
        // run defaults once and no more.
        EXPECT_EQ(sandbox.callsOf(QStringLiteral("defaults")), QList<QStringList>{c.command}) << c.label;
    }
}

TEST_F(MacSwitchesTest, TogglesReadAgainThenRunTheirCommandsInOrder)
{
    // An empty read marks a toggle that asks nothing first, as with the screen saver. The commands
    // list holds what must follow the read, program name included.
    struct Case {
        const char* label;
        std::function<void()> toggle;
        QStringList read;
        QByteArray answer;
        int exitCode;
        QList<QStringList> commands;
    };
    const QStringList readDesktop = args({"read", "com.apple.finder", "CreateDesktop"});
    const QStringList readHidden = args({"read", "com.apple.finder", "AppleShowAllFiles"});
    const QStringList killFinder = args({"killall", "Finder"});
    // The written value is the opposite of what the probe rules make of the answer. "0" for
    // CreateDesktop counts as not hidden, so the toggle writes FALSE, just as for a key that was
    // never set. killall comes after the write, so the Finder restarts with the new value in
    // place.
    const Case cases[] = {
        {"desktop icons never set: hide", SwitchEngine::hiddenDesktopIcon, readDesktop, kMissingFinderKey, 1,
         {args({"defaults", "write", "com.apple.finder", "CreateDesktop", "FALSE"}), killFinder}},
        {"desktop icons boolean false: hide", SwitchEngine::hiddenDesktopIcon, readDesktop, "0\n", 0,
         {args({"defaults", "write", "com.apple.finder", "CreateDesktop", "FALSE"}), killFinder}},
        {"desktop icons hidden: show", SwitchEngine::hiddenDesktopIcon, readDesktop, "FALSE\n", 0,
         {args({"defaults", "write", "com.apple.finder", "CreateDesktop", "TRUE"}), killFinder}},
        {"hidden files shown: hide", SwitchEngine::hiddenHiddenFiles, readHidden, "TRUE\n", 0,
         {args({"defaults", "write", "com.apple.finder", "AppleShowAllFiles", "FALSE"}), killFinder}},
        {"hidden files never set: show", SwitchEngine::hiddenHiddenFiles, readHidden, "", 1,
         {args({"defaults", "write", "com.apple.finder", "AppleShowAllFiles", "TRUE"}), killFinder}},
        {"screen saver", SwitchEngine::openScreen, {}, {}, 0, {args({"open", "-a", "ScreenSaverEngine.app"})}},
    };
    for (const Case& c : cases) {
        sandbox.clearCalls();
        QList<QStringList> expected;
        if (!c.read.isEmpty()) {
            sandbox.answer(QStringLiteral("defaults"), c.read, c.exitCode == 0 ? c.answer : QByteArray(), c.exitCode,
                           c.exitCode == 0 ? QByteArray() : c.answer);
            // The read is expected first because the toggle takes its state from a new query, not
            // from an earlier probe. The program name is put in front since the full call record
            // carries it.
            expected << QStringList{QStringLiteral("defaults")} + c.read;
        }
        expected += c.commands;
        c.toggle();
        // For a Finder row this waits for three calls: read, write, killall. The screen saver row
        // waits for one.
        EXPECT_EQ(waitForCalls(int(expected.size())), expected) << c.label;
    }
}

TEST_F(MacSwitchesTest, DockScriptCarriesItsIndentation)
{
    for (const bool hide : {true, false}) {
        sandbox.clearCalls();
        // The record is read straight after this call without waiting, so setDockHide has to have
        // run its command by the time it returns.
        SwitchEngine::setDockHide(hide);
        const QList<QStringList> calls = sandbox.callsOf(QStringLiteral("osascript"));
        ASSERT_EQ(calls.size(), 1);
        ASSERT_EQ(calls[0].value(0), QStringLiteral("-e"));
        const QStringList lines = calls[0].value(1).split(QLatin1Char('\n'));
        // Exactly three parts also means that the script has no newline at its end, which would
        // add an empty fourth part.
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], QStringLiteral("tell application \"System Events\""));
        // The indentation is part of the argument and is compared to the space: 76 before the set
        // line, 74 before the closing line. The two values are not a pair either: hiding sends
        // "true", showing sends "no".
        EXPECT_EQ(lines[1], QString(76, QLatin1Char(' ')) + QStringLiteral("set autohide of dock preferences to ")
                                + (hide ? QStringLiteral("true") : QStringLiteral("no")));
        EXPECT_EQ(lines[2], QString(74, QLatin1Char(' ')) + QStringLiteral("end tell"));
    }
}

TEST_F(MacSwitchesTest, DarkModeRunsTheOppositeScript)
{
    // No compiled scripts ship for this build, so the request shows in the
    // log and the outcome.
    const std::pair<QByteArray, const char*> cases[] = {{"Dark\n", "no bundle script ToNotDarkMode"}, {"Light\n", "no bundle script ToDarkMode"}};
    // The style that is read picks the script for the other one: "Dark" leads to ToNotDarkMode,
    // "Light" to ToDarkMode.
    for (const auto& [style, line] : cases) {
        // Created anew for each style, so the count of one below covers this request alone and
        // also catches a message logged twice.
        LogCapture log;
        sandbox.answer(QStringLiteral("defaults"), args({"read", "-g", "AppleInterfaceStyle"}), style);
        const Result outcome = SwitchEngine::updateDarkMode();
        EXPECT_FALSE(outcome.ok()) << line;
        EXPECT_EQ(outcome.message(), QString::fromLatin1(line));
        EXPECT_EQ(log.count(QStringLiteral("script: ") + QString::fromLatin1(line)), 1) << line << log.messages().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(MacSwitchesTest, DoNotDisturbWithoutByHostFileReadsOffAndSwitchesOff)
{
    // Must come before the first probe, because the version decides whether the file or the
    // defaults command is asked.
    setSystemVersion("10.14.6");
    EXPECT_FALSE(SwitchEngine::getDoNotDisturb());
    EXPECT_TRUE(sandbox.callsOf(QStringLiteral("defaults")).isEmpty()) << "below 10.15 the file is read directly";
    // With no matching file the path is the directory itself, so callers can't take a returned
    // path as proof that a file exists.
    EXPECT_EQ(MacSwitchBackend::getDoNotDisturbPath(), byHost());

    // Without a file the toggle writes false, although the probe has just read off. Only the way
    // to on stores a date, so two commands are all that is expected.
    SwitchEngine::setDoNotDisturb();
    const QList<QStringList> expected{
        QStringList{QStringLiteral("defaults"), QStringLiteral("-currentHost"), QStringLiteral("write"), notificationPrefs(),
                    QStringLiteral("doNotDisturb"), QStringLiteral("-boolean"), QStringLiteral("false")},
        args({"killall", "NotificationCenter"}),
    };
    EXPECT_EQ(waitForCalls(2), expected);
}

TEST_F(MacSwitchesTest, DoNotDisturbDecidesFromTheLastByHostFile)
{
    // Keeps the probe on the file, so the two matching files below decide its answer.
    setSystemVersion("10.14.6");
    // Listed by name, the second match comes last and is the one that counts.
    writeByHost(QStringLiteral("com.apple.notificationcenterui.0A1B.plist"), {{QStringLiteral("doNotDisturb"), true}});
    writeByHost(QStringLiteral("com.apple.notificationcenterui.F00D.plist"),
                {{QStringLiteral("doNotDisturb"), false}, {QStringLiteral("dndEnd"), 1439.0}});
    // Sorts after both matches but lacks their prefix. It says on, so picking it by mistake would
    // change the path, the probe and the value the toggle writes.
    writeByHost(QStringLiteral("com.apple.x-other.plist"), {{QStringLiteral("doNotDisturb"), true}});
    EXPECT_EQ(MacSwitchBackend::getDoNotDisturbPath(), byHost() + QStringLiteral("com.apple.notificationcenterui.F00D.plist"));
    EXPECT_FALSE(SwitchEngine::getDoNotDisturb());

    // The answer ends with a newline while the date expected in the write below does not, so the
    // output has to be trimmed before it is used as an argument.
    sandbox.answer(QStringLiteral("date"), args({"-u", "+%Y-%m-%d %H:%M:%S +000"}), "2024-05-01 10:00:00 +000\n");
    SwitchEngine::setDoNotDisturb();
    // The file says off, so this is the way to on, in four steps. date must run before the second
    // write, which carries its output, and killall comes last so that both values are stored by
    // then.
    const QList<QStringList> expected{
        QStringList{QStringLiteral("defaults"), QStringLiteral("-currentHost"), QStringLiteral("write"), notificationPrefs(),
                    QStringLiteral("doNotDisturb"), QStringLiteral("-boolean"), QStringLiteral("true")},
        args({"date", "-u", "+%Y-%m-%d %H:%M:%S +000"}),
        QStringList{QStringLiteral("defaults"), QStringLiteral("-currentHost"), QStringLiteral("write"), notificationPrefs(),
                    QStringLiteral("doNotDisturbDate"), QStringLiteral("-date"), QStringLiteral("2024-05-01 10:00:00 +000")},
        args({"killall", "NotificationCenter"}),
    };
    EXPECT_EQ(waitForCalls(4), expected);
}

TEST_F(MacSwitchesTest, DoNotDisturbFrom1015AsksTheCurrentHostDomain)
{
    // The file says on throughout. The "0" answer below contradicts it, which shows that the probe
    // follows the command from 10.15 on.
    writeByHost(QStringLiteral("com.apple.notificationcenterui.F00D.plist"), {{QStringLiteral("doNotDisturb"), true}});
    const QStringList read{QStringLiteral("-currentHost"), QStringLiteral("read"), notificationPrefs(), QStringLiteral("doNotDisturb")};
    const std::pair<QByteArray, bool> answers[] = {{"1\n", true}, {"0\n", false}};
    for (const auto& [answer, on] : answers) {
        sandbox.answer(QStringLiteral("defaults"), read, answer);
        EXPECT_EQ(SwitchEngine::getDoNotDisturb(), on) << answer.constData();
    }
    EXPECT_EQ(sandbox.callsOf(QStringLiteral("defaults")), (QList<QStringList>{read, read}));

    // The toggle still goes by the file, which says on.
    sandbox.clearCalls();
    SwitchEngine::setDoNotDisturb();
    const QList<QStringList> calls = waitForCalls(2);
    ASSERT_EQ(calls.size(), 2);
    // The last word of the first call is the written value. A read in front of the write would end
    // in the key name and fail here.
    EXPECT_EQ(calls[0].last(), QStringLiteral("false"));
}

TEST_F(MacSwitchesTest, NightShiftTwiceFromAFreshSettingsFile)
{
    // Puts the bundled settings in place first; the probe below expects night shift to start as
    // off.
    SettingsStore::seedFromBundle();
    EXPECT_FALSE(SwitchEngine::getIsOpenNight());
    // The bundle tool here is the desktop's; what it was asked shows at its gsettings.
    const auto nightLightCalls = [&](int count) {
        (void)QTest::qWaitFor([&] { return sandbox.callsOf(QStringLiteral("gsettings")).size() >= count; }, 5000);
        // The record is not cleared between the two toggles, so the second check expects both
        // calls in order.
        return sandbox.callsOf(QStringLiteral("gsettings"));
    };
    const auto set = [](const char* value) {
        return QStringList{QStringLiteral("set"), QStringLiteral("org.gnome.settings-daemon.plugins.color"), QStringLiteral("night-light-enabled"),
                           QString::fromLatin1(value)};
    };
    SwitchEngine::setNightLight();
    // The flag has changed as soon as the toggle returns, while the tool's call may arrive later
    // and is waited for.
    EXPECT_TRUE(SwitchEngine::getIsOpenNight());
    EXPECT_EQ(nightLightCalls(1), QList<QStringList>{set("true")}) << "\"50\" switches night shift on";

    SwitchEngine::setNightLight();
    EXPECT_FALSE(SwitchEngine::getIsOpenNight());
    // Loads the settings again, so this checks that off was stored and not just held in memory.
    EXPECT_FALSE(SettingsStore::boolValue(SettingsStore::load().value(QStringLiteral("openNight"))));
    EXPECT_EQ(nightLightCalls(2), (QList<QStringList>{set("true"), set("false")})) << "\"0\" switches it off";
}

} // namespace

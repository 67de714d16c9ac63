// The switch commands of the real program, in the sandbox's desktop.
#include "base/settings/SettingsStore.h"
#include "support/DBusMock.h"
#include "support/RunZelvorn.h"
#include "support/Sandbox.h"
#include "support/DesktopSettings.h"
#include "switches/SwitchCatalog.h"

#include <QDBusMessage>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kSaverName = QStringLiteral("org.freedesktop.ScreenSaver");

ZelvornRun zelvorn(const QStringList& arguments)
{
    return runZelvorn(arguments);
}

// Fixture for running the real program against a sandboxed desktop. A test prepares settings or
// mocked services, runs a command, then checks the exit status, the text on stdout and stderr, and
// what the desktop settings hold afterwards.
class SwitchCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first five known schemas plus the colour plugin's, which holds night-light-enabled
        // and which the night-shift tests read and write. A fatal assertion, since each test needs
        // these keys.
        ASSERT_TRUE(DesktopSettings::use(sandbox, DesktopSettings::kAllSchemas.mid(0, 5) << QStringLiteral("org.gnome.settings-daemon.plugins.color")));
        ASSERT_TRUE(system.isRunning() && session.isRunning());
    }

    // The order of the members matters: both buses are built from the sandbox, so it has to be
    // declared first. Members are destroyed in reverse, so the buses go before the sandbox does.
    Sandbox sandbox;
    // Private and empty: no Bluetooth service, no screen saver.
    PrivateBus system{sandbox, PrivateBus::Kind::System};
    PrivateBus session{sandbox, PrivateBus::Kind::Session};
};

TEST_F(SwitchCliTest, SwitchesJsonListsEverySwitchWithStableKeys)
{
    // The value is GVariant text as gsettings takes it, so the string carries its own single
    // quotes inside the C++ literal.
    DesktopSettings::set(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), QStringLiteral("'prefer-dark'"));
    const ZelvornRun run = zelvorn({QStringLiteral("switches"), QStringLiteral("--json")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    const QJsonArray list = document.array();
    // Fatal, because the loop below uses the same index for the listing and for the catalog; a
    // longer listing would run past the catalog's end.
    ASSERT_EQ(list.size(), SwitchCatalog::all().size());
    QHash<QString, QJsonObject> byName;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject entry = list[i].toObject();
        // QJsonObject returns its keys sorted, so the expected names stand in alphabetical order.
        // Comparing the whole list makes an added, renamed or dropped key fail the test.
        EXPECT_EQ(entry.keys(), (QStringList{QStringLiteral("available"), QStringLiteral("caption"), QStringLiteral("name"), QStringLiteral("on")}));
        // Compared by index, so the listing has to keep the catalog's order as well as its names.
        EXPECT_EQ(entry.value(QStringLiteral("name")).toString(), SwitchCatalog::all()[i].name);
        EXPECT_EQ(entry.value(QStringLiteral("caption")).toString(), SwitchCatalog::all()[i].caption);
        byName.insert(entry.value(QStringLiteral("name")).toString(), entry);
    }
    // Name, available, on. dark-mode is on because of the prefer-dark value set above;
    // hidden-files, do-not-disturb and night-shift can be used but are off. The rest lack
    // something this desktop does not run, such as a Bluetooth service or a screen saver, and an
    // unavailable switch reads as off.
    const std::tuple<const char*, bool, bool> expected[] = {
        {"dark-mode", true, true},     {"desktop-icons", false, false}, {"hidden-files", true, false}, {"do-not-disturb", true, false},
        {"night-shift", true, false},  {"dock-autohide", false, false}, {"keep-awake", false, false},
        {"bluetooth", false, false},   {"airpods", false, false},
    };
    for (const auto& [name, available, on] : expected) {
        const QJsonObject entry = byName.value(QString::fromLatin1(name));
        EXPECT_EQ(entry.value(QStringLiteral("available")).toBool(), available) << name;
        EXPECT_EQ(entry.value(QStringLiteral("on")).toBool(), on) << name;
    }
}

// The listing speaks the command line's English, the switch names included.
TEST_F(SwitchCliTest, TheListingIsInEnglishWhateverTheDesktopSpeaks)
{
    // LANGUAGE asks gettext-style lookups for Chinese, so a caption that went through the
    // desktop's translation would show up in the output.
    sandbox.setEnv("LANGUAGE", QStringLiteral("zh_CN"));
    const ZelvornRun run = zelvorn({QStringLiteral("switches")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The range 4E00 to 9FFF is the main block of CJK ideographs; a single such character in the
    // listing fails the test.
    static const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    EXPECT_FALSE(run.out.contains(chinese)) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("dark-mode"))) << run.out.toStdString();
}

TEST_F(SwitchCliTest, OnAndOffActOnlyWhenTheStateDiffers)
{
    // Night shift keeps its own record, so a second "on" that toggled would
    // switch it off again.
    for (int i = 0; i < 2; ++i) {
        // The answer is "on" both times: the first run changes the state, the second finds it
        // already as asked and still succeeds.
        const ZelvornRun run = zelvorn({QStringLiteral("switch"), QStringLiteral("night-shift"), QStringLiteral("on")});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QStringLiteral("on\n"));
    }
    // Night shift leaves two traces: the program's own openNight record, and the desktop's
    // night-light key. The key is polled for up to five seconds, so the test does not depend on it
    // being written before the command returns.
    EXPECT_TRUE(SettingsStore::boolValue(SettingsStore::value(QStringLiteral("openNight"))));
    EXPECT_TRUE(QTest::qWaitFor([] {
        return DesktopSettings::get(QStringLiteral("org.gnome.settings-daemon.plugins.color"), QStringLiteral("night-light-enabled")) == QLatin1String("true");
    }, 5000));

    // Arguments after "switch", the expected output, and the color-scheme value afterwards. Each
    // step starts from the state the previous one left: with no action the command just reports
    // "off", toggle turns it on, "on" leaves it on, and "off" brings back 'default'.
    const std::tuple<QStringList, QString, QString> steps[] = {
        {{QStringLiteral("dark-mode")}, QStringLiteral("off\n"), QStringLiteral("'default'")},
        {{QStringLiteral("dark-mode"), QStringLiteral("toggle")}, QStringLiteral("on\n"), QStringLiteral("'prefer-dark'")},
        {{QStringLiteral("dark-mode"), QStringLiteral("on")}, QStringLiteral("on\n"), QStringLiteral("'prefer-dark'")},
        {{QStringLiteral("dark-mode"), QStringLiteral("off")}, QStringLiteral("off\n"), QStringLiteral("'default'")},
    };
    for (const auto& [arguments, out, value] : steps) {
        const ZelvornRun run = zelvorn(QStringList(QStringList{QStringLiteral("switch")}) << arguments);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, out) << arguments.join(QLatin1Char(' ')).toStdString();
        // Read from the desktop rather than from the program, so a command that printed the right
        // word without changing the setting would fail here.
        EXPECT_EQ(DesktopSettings::get(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme")), value);
    }
}

TEST_F(SwitchCliTest, NightShiftReadsTheDesktopAndARefusalIsReported)
{
    const QString color = QStringLiteral("org.gnome.settings-daemon.plugins.color");
    const QString key = QStringLiteral("night-light-enabled");
    // Switched on in the desktop's own settings; the program never did.
    ASSERT_TRUE(DesktopSettings::set(color, key, QStringLiteral("true")));
    // Without an action the command only reports. It has to read the desktop's key here, as the
    // program has no record of its own that night shift is on.
    ZelvornRun run = zelvorn({QStringLiteral("switch"), QStringLiteral("night-shift")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("on\n"));

    // A desktop that refuses the change: the real state and the reason.
    const QByteArray refusing = "#!/bin/sh\n"
                                "case \"$*\" in *\"set \"*) echo \"The key is not writable\" >&2; exit 1 ;; esac\n"
                                "exec /usr/bin/gsettings \"$@\"\n";
    // The script refuses calls whose arguments contain "set " and hands others, such as "get", to
    // the real gsettings, so reading still works while writing fails. It needs the execute bit to
    // be run as a program.
    QFile::setPermissions(sandbox.writeFile(QStringLiteral("bin/gsettings"), refusing),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The expected word is the state that remains, not the one asked for. Night shift was turned
    // on above, so a refused "off" still prints "on"; dark mode and hidden files were off and stay
    // off.
    const std::pair<QStringList, QString> refused[] = {
        {{QStringLiteral("night-shift"), QStringLiteral("off")}, QStringLiteral("on\n")},
        {{QStringLiteral("dark-mode"), QStringLiteral("on")}, QStringLiteral("off\n")},
        {{QStringLiteral("hidden-files"), QStringLiteral("toggle")}, QStringLiteral("off\n")},
    };
    for (const auto& [arguments, out] : refused) {
        run = zelvorn(QStringList(QStringList{QStringLiteral("switch")}) << arguments);
        const std::string label = arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.status, 1) << label;
        EXPECT_EQ(run.out, out) << label;
        // stderr has to carry both the program's own statement that nothing switched and the text
        // gsettings printed as its reason.
        EXPECT_TRUE(run.err.contains(QStringLiteral("did not switch"))) << label << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("not writable"))) << label << run.err.toStdString();
    }
    // The desktop still has night light on, and the program's record is still unset: neither the
    // state it read nor the refused "off" may leave openNight true.
    EXPECT_EQ(DesktopSettings::get(color, key), QStringLiteral("true"));
    EXPECT_FALSE(SettingsStore::boolValue(SettingsStore::value(QStringLiteral("openNight"))));

    // One that says yes and changes nothing: said as the panels say it.
    QFile::setPermissions(sandbox.writeFile(QStringLiteral("bin/gsettings"),
                                            "#!/bin/sh\ncase \"$*\" in *\"set \"*) exit 0 ;; esac\nexec /usr/bin/gsettings \"$@\"\n"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Here the set call exits 0, so the exit status of gsettings cannot reveal the failure. The
    // program has to read the key again after the change to notice that it still says off.
    run = zelvorn({QStringLiteral("switch"), QStringLiteral("dark-mode"), QStringLiteral("on")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, QStringLiteral("off\n"));
    EXPECT_TRUE(run.err.contains(QStringLiteral("dark-mode did not switch on: the system took the change, but dark-mode still reads off"))) << run.err.toStdString();
}

TEST_F(SwitchCliTest, BadRequestsExitWithAClearMessage)
{
    // A wrong command line exits 2, a missing service 1.
    const struct {
        QStringList arguments;
        int status;
        // A piece of the expected stderr text, matched anywhere in it, so the rest of the message
        // is free to change.
        QString message;
    } cases[] = {
        {{QStringLiteral("switch"), QStringLiteral("warp-drive")}, 2, QStringLiteral("unknown switch \"warp-drive\"")},
        {{QStringLiteral("switch"), QStringLiteral("dark-mode"), QStringLiteral("sideways")}, 2, QStringLiteral("unknown action \"sideways\"")},
        // No GNOME Shell runs, so no dock or icons extension: the old icons
        // key is there, but nothing reads it.
        {{QStringLiteral("switch"), QStringLiteral("dock-autohide"), QStringLiteral("on")}, 1, QStringLiteral("dock-autohide is not available")},
        {{QStringLiteral("switch"), QStringLiteral("desktop-icons"), QStringLiteral("off")}, 1, QStringLiteral("is not available")},
        {{QStringLiteral("switch"), QStringLiteral("bluetooth")}, 1, QStringLiteral("Bluetooth service is not running")},
        {{QStringLiteral("switch")}, 2, QStringLiteral("usage: zelvorn switch NAME")},
        {{QStringLiteral("switches"), QStringLiteral("--yaml")}, 2, QStringLiteral("usage: zelvorn switches")},
        {{QStringLiteral("keep-awake"), QStringLiteral("--seconds"), QStringLiteral("soon")}, 2, QStringLiteral("--seconds wants a whole number")},
        {{QStringLiteral("keep-awake")}, 1, QStringLiteral("cannot be kept awake")},
    };
    for (const auto& [arguments, status, message] : cases) {
        const ZelvornRun run = zelvorn(arguments);
        EXPECT_EQ(run.status, status) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.contains(message)) << run.err.toStdString();
        // Errors belong on stderr alone. A script that reads stdout for "on" or "off" gets nothing
        // from a failed request.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

// Turning AirPods on while Bluetooth is off has to power the adapter first and then connect. The
// test plays BlueZ through a mock and checks both the switch states and the calls the device
// received.
TEST_F(SwitchCliTest, AirPodsOnPowersBluetoothFirst)
{
    DBusMock bluez(system, QStringLiteral("bluez5"));
    ASSERT_TRUE(bluez.isRunning());
    // Calls the mock's control interface, which builds up adapters and devices. These calls are
    // test setup and go to the root object, not to the device.
    const auto bluezMock = [&](const QString& method, const QVariantList& arguments) {
        return bluez.call(QStringLiteral("/"), QStringLiteral("org.bluez.Mock"), method, arguments);
    };
    bluezMock(QStringLiteral("AddAdapter"), {QStringLiteral("hci0"), QStringLiteral("zelvorn-test")});
    const QString address = QStringLiteral("11:11:11:11:11:04");
    // The reply's first argument is the object path of the new device. It is needed to attach
    // methods to it and to read back the calls made on it.
    const QString device = bluezMock(QStringLiteral("AddDevice"), {QStringLiteral("hci0"), address, QStringLiteral("AirPods Pro")}).arguments().value(0).toString();
    bluezMock(QStringLiteral("PairDevice"), {QStringLiteral("hci0"), address, 0});
    // Python run by the mock as the method's body; %1 becomes True for Connect and False for
    // Disconnect. Updating the Connected property is what lets a later read of the switch see the
    // change.
    const QString connectedFlag = QStringLiteral("self.UpdateProperties('org.bluez.Device1', {'Connected': dbus.Boolean(%1, variant_level=1)})");
    bluez.addMethod(device, QStringLiteral("org.bluez.Device1"), QStringLiteral("Connect"), QString(), QString(), connectedFlag.arg(QStringLiteral("True")));
    bluez.addMethod(device, QStringLiteral("org.bluez.Device1"), QStringLiteral("Disconnect"), QString(), QString(), connectedFlag.arg(QStringLiteral("False")));

    // The order tells the story: Bluetooth goes off, AirPods on must turn it on again, the third
    // step confirms that without changing anything, and toggle then disconnects.
    const std::pair<QStringList, QString> steps[] = {
        {{QStringLiteral("bluetooth"), QStringLiteral("off")}, QStringLiteral("off\n")},
        {{QStringLiteral("airpods"), QStringLiteral("on")}, QStringLiteral("on\n")},
        {{QStringLiteral("bluetooth")}, QStringLiteral("on\n")},
        {{QStringLiteral("airpods"), QStringLiteral("toggle")}, QStringLiteral("off\n")},
    };
    for (const auto& [arguments, out] : steps) {
        const ZelvornRun run = zelvorn(QStringList(QStringList{QStringLiteral("switch")}) << arguments);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, out) << arguments.join(QLatin1Char(' ')).toStdString();
    }
    QStringList methods;
    for (const DBusMock::Call& call : bluez.calls(device))
        methods << call.method;
    // One Connect and one Disconnect, in that order: powering the adapter or reading a state must
    // not cause a second connection attempt.
    EXPECT_EQ(methods, (QStringList{QStringLiteral("Connect"), QStringLiteral("Disconnect")}));
}

// Adds a mocked screen saver to the session bus, so that keep-awake has something to hold and its
// requests can be read back.
class KeepAwakeCliTest : public SwitchCliTest {
protected:
    void SetUp() override
    {
        // The base class checks the buses first; the mock lives on its session bus.
        SwitchCliTest::SetUp();
        ASSERT_TRUE(saver.isRunning());
        // Inhibit takes two strings and returns an unsigned cookie, here 7. UnInhibit takes that
        // cookie back, so a fixed number lets the tests see that the same one is returned.
        saver.addMethod(kSaverPath, kSaverName, QStringLiteral("Inhibit"), QStringLiteral("ss"), QStringLiteral("u"), QStringLiteral("ret = 7"));
        saver.addMethod(kSaverPath, kSaverName, QStringLiteral("UnInhibit"), QStringLiteral("u"), QString(), QString());
    }

    // Each recorded call as its method and first argument, in order of arrival: "Inhibit Zelvorn"
    // for the application's name, "UnInhibit 7" for the cookie. The second string given to Inhibit
    // is left out.
    QStringList calls()
    {
        QStringList result;
        for (const DBusMock::Call& call : saver.calls(kSaverPath))
            result << call.method + QLatin1Char(' ') + call.arguments.value(0).toString();
        return result;
    }

    // Built after the base class's members, so the session bus already exists, and destroyed
    // before them.
    DBusMock saver{session, kSaverName, kSaverPath, kSaverName};
};

TEST_F(KeepAwakeCliTest, HoldsForTheGivenSeconds)
{
    // The command stays in the foreground for the one second, so by the time the run returns the
    // request must have been both made and released.
    const ZelvornRun run = zelvorn({QStringLiteral("keep-awake"), QStringLiteral("--seconds"), QStringLiteral("1")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("Inhibit Zelvorn"), QStringLiteral("UnInhibit 7")}));
}

TEST_F(KeepAwakeCliTest, ReleasesWhenTerminated)
{
    // Both spellings hold the screen awake until they are ended, and both have to release it on
    // SIGTERM.
    for (const char* command : {"keep-awake", "switch keep-awake on"}) {
        // The mock is shared by both rounds; without this the second round would see the first
        // one's calls and stop waiting at once.
        saver.clearCalls(kSaverPath);
        QProcess process;
        process.start(zelvornExecutable(), QString::fromLatin1(command).split(QLatin1Char(' ')));
        // Terminating before Inhibit has arrived would test nothing, as there would be no hold to
        // release yet.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !calls().isEmpty(); }, 30'000)) << command;
        process.terminate();
        ASSERT_TRUE(process.waitForFinished(30'000)) << command;
        // An unhandled SIGTERM would count as a crash exit. A normal exit with status 0 shows that
        // the program caught it and finished by itself.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << command;
        EXPECT_EQ(process.exitCode(), 0) << command;
        EXPECT_EQ(calls(), (QStringList{QStringLiteral("Inhibit Zelvorn"), QStringLiteral("UnInhibit 7")})) << command;
    }
}

} // namespace

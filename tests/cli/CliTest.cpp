#include "support/DBusMock.h"
#include "support/FakeSystem.h"
#include "support/PulseServer.h"
#include "support/RunZelvorn.h"
#include "support/Sandbox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

ZelvornRun zelvorn(const QStringList& arguments)
{
    return runZelvorn(arguments);
}

TEST(CliUsageTest, AnythingButACommandOrKnownOptionIsAUsageError)
{
    // None of these may open the window: each prints the usage and exits 2.
    Sandbox sandbox;
    // An option can be known and still be wrong here: --json belongs after a command, and an
    // unknown option spoils the run even when a valid command such as stats follows it.
    const QStringList cases[] = {
        {QStringLiteral("--verison")},
        {QStringLiteral("--json")},
        {QStringLiteral("-x"), QStringLiteral("stats")},
        {QStringLiteral("no-such-command")},
        {QStringLiteral("")},
        {QStringLiteral("--")},
    };
    for (const QStringList& arguments : cases) {
        const ZelvornRun run = runZelvorn(arguments, 20'000);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        // The usage text goes to standard error after a mistake, so a script that captures
        // standard output gets nothing it could take for a result.
        EXPECT_TRUE(run.err.contains("Usage: ")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }

    // Help that was asked for is a result, not an error: the usage text moves to standard output
    // and the status is 0.
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("--help-all")}) {
        const ZelvornRun help = zelvorn({option});
        EXPECT_EQ(help.status, 0) << option.toStdString();
        EXPECT_TRUE(help.out.contains("Usage: ")) << option.toStdString();
    }
}

TEST(CliStatsTest, JsonFromFakeTrees)
{
    Sandbox sandbox;
    // All 100 ticks are in the fourth field, which is idle time in the order of /proc/stat, so the
    // load must come out as 0.0%.
    const FakeSystem::StatLine idle{0, 0, 0, 100, 0, 0, 0, 0};
    FakeSystem::writeProcStat(sandbox, {idle, idle});
    // The total is 16 units and the others are 1, 4 and 3. Both 16 - 4 and 16 - 1 - 3 leave 12 in
    // use, and 12 / 16 is the 75.0% expected below.
    FakeSystem::writeMeminfo(sandbox, 16 * 1024 * 1024, 1024 * 1024, 4 * 1024 * 1024, 3 * 1024 * 1024);
    FakeSystem::addHwmon(sandbox, QStringLiteral("acpitz"), {{{}, 30000}});
    // Readings are in thousandths of a degree, as in hwmon: the 40000 of Tdie is the 40.0°C
    // expected for TC0P, while 47500 would show up as 47.5°C if Tctl were picked by mistake.
    FakeSystem::addHwmon(sandbox, QStringLiteral("k10temp"), {{QStringLiteral("Tctl"), 47500}, {QStringLiteral("Tdie"), 40000}});

    const ZelvornRun run = zelvorn({QStringLiteral("stats"), QStringLiteral("--json")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonObject stats = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    EXPECT_EQ(stats[QStringLiteral("cpu")][QStringLiteral("text")], QStringLiteral("0.0%"));
    EXPECT_EQ(stats[QStringLiteral("memory")][QStringLiteral("text")], QStringLiteral("75.0%"));
    EXPECT_EQ(stats[QStringLiteral("memory")][QStringLiteral("percent")].toDouble(), 75.0);
    // Tctl is offset where Tdie exists: the processor reads Tdie.
    EXPECT_EQ(stats[QStringLiteral("temperature")][QStringLiteral("text")], QStringLiteral("40.0°C"));
    EXPECT_EQ(stats[QStringLiteral("temperature")][QStringLiteral("sensor")], QStringLiteral("TC0P"));
    EXPECT_EQ(stats[QStringLiteral("sensors")].toArray(), QJsonArray({QStringLiteral("TA0P"), QStringLiteral("TC0D"), QStringLiteral("TC0P")}));
    EXPECT_EQ(stats[QStringLiteral("defaultSensor")], QStringLiteral("TC0P"));

    const ZelvornRun text = zelvorn({QStringLiteral("stats")});
    EXPECT_EQ(text.status, 0);
    // The plain form is compared as a whole, so adding, dropping or reordering a line fails here.
    // It carries the same figures as the JSON above.
    EXPECT_EQ(text.out, "CPU: 0.0%\nMemory: 75.0%\nTemperature: 40.0°C (TC0P)\nSensors: TA0P TC0D TC0P\nDefault sensor: TC0P\n");
}

TEST(CliStatsTest, MissingServicesFailClearlyAndKeepStandardOutputClean)
{
    Sandbox sandbox(QStringLiteral("macos"));
    sandbox.useStandins({QStringLiteral("/usr/sbin/sysctl"), QStringLiteral("/usr/bin/vm_stat")});
    sandbox.answerAnything(QStringLiteral("vm_stat"), {}, 1);
    const ZelvornRun run = zelvorn({QStringLiteral("stats"), QStringLiteral("--json")});
    EXPECT_EQ(run.status, 1);
    // A failed run still prints a complete JSON object. What could not be read is null rather than
    // 0, so a reader can tell a missing figure from an idle machine, and the explanations stay on
    // standard error.
    const QJsonObject stats = QJsonDocument::fromJson(run.out.toUtf8()).object();
    ASSERT_FALSE(stats.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(stats[QStringLiteral("cpu")].isNull());
    EXPECT_TRUE(stats[QStringLiteral("memory")].isNull());
    EXPECT_TRUE(stats[QStringLiteral("temperature")].isNull());
    EXPECT_TRUE(stats[QStringLiteral("sensors")].isNull());
    EXPECT_TRUE(run.err.contains("zelvorn: processor statistics are not available"));
    // No controller means no sensors, which is no failure of its own.
    EXPECT_FALSE(run.err.contains("SMC")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("temperature")) << run.err.toStdString();
}

TEST(CliStatsTest, NoSensorIsUnavailableNotAFailure)
{
    // The first two machines differ in what is known: without hwmon the sensor list itself is
    // unavailable, while an hwmon tree without temperatures gives a list that is known to be
    // empty. Both still exit with 0.
    const struct {
        const char* machine;
        // A function rather than ready data, because the sandbox it fills is only created inside
        // the loop.
        std::function<void(Sandbox&)> sensors;
        const char* sensorLine;
        // Written to the settings file as CPUTemperatureSensor before the run. When empty, no file
        // is written and the program chooses for itself.
        std::optional<QString> preference;
        int status;
    } cases[] = {
        {"no hwmon at all", [](Sandbox& s) { s.setEnv("ZELVORN_SYS_ROOT", s.path(QStringLiteral("empty-sys"))); }, "Sensors: unavailable\n", {}, 0},
        {"hwmon without temperatures", [](Sandbox& s) { FakeSystem::emptyHwmon(s); }, "Sensors: none\n", {}, 0},
        // A sensor that is there but is not the one asked for does fail.
        {"the chosen sensor is missing", [](Sandbox& s) { FakeSystem::addHwmon(s, QStringLiteral("acpitz"), {{{}, 30000}}); },
         "Sensors: TA0P\n", QStringLiteral("TZZZ"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        // A new sandbox for each case, so that neither the sensors nor the settings file of one
        // case reach the next.
        Sandbox sandbox;
        const FakeSystem::StatLine idle{0, 0, 0, 100, 0, 0, 0, 0};
        FakeSystem::writeProcStat(sandbox, {idle});
        FakeSystem::writeMeminfo(sandbox, 16 * 1024 * 1024, 1024 * 1024, 4 * 1024 * 1024, 3 * 1024 * 1024);
        c.sensors(sandbox);
        if (c.preference)
            sandbox.writeFile(sandbox.configDir() + QStringLiteral("/Zelvorn/Zelvorn.conf"),
                              QStringLiteral("[General]\nCPUTemperatureSensor=%1\n").arg(*c.preference).toUtf8());
        const ZelvornRun run = zelvorn({QStringLiteral("stats")});
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        // This holds for the third case too: TA0P is listed and has a reading, but it must not
        // silently replace the TZZZ that was asked for.
        EXPECT_TRUE(run.out.contains("Memory: 75.0%\nTemperature: unavailable\n")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(c.sensorLine)) << run.out.toStdString();
        // Comparing the two truth values checks both directions: the message appears when the
        // status is 1 and is absent when it is 0.
        EXPECT_EQ(run.err.contains("does not answer"), c.status == 1) << run.err.toStdString();
    }
}

TEST(CliAppsTest, RunningNeedsAList)
{
    // The two statuses differ on purpose: --all is no argument of apps and gives 2, while
    // --running is understood but cannot be served on the macos profile and gives 1.
    const struct {
        const char* profile;
        QStringList arguments;
        int status;
        QByteArray error;
    } cases[] = {
        {"linux", {QStringLiteral("apps"), QStringLiteral("--all")}, 2, "unexpected argument \"--all\""},
        {"macos", {QStringLiteral("apps"), QStringLiteral("--running")}, 1, "cannot be listed on this platform"},
    };
    for (const auto& c : cases) {
        Sandbox sandbox(QString::fromLatin1(c.profile));
        const ZelvornRun run = zelvorn(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.error)) << run.err.toStdString();
    }

    // Nothing installed in the sandbox: an empty list, not an error.
    Sandbox sandbox;
    // Desktop entries are searched for in these directories. Pointing the variable into the
    // sandbox keeps applications installed on the test machine out of the result.
    sandbox.setEnv("XDG_DATA_DIRS", sandbox.path(QStringLiteral("none")));
    const ZelvornRun run = zelvorn({QStringLiteral("apps"), QStringLiteral("--running"), QStringLiteral("--json")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(QJsonDocument::fromJson(run.out.toUtf8()).array(), QJsonArray());
}

TEST(CliVolumeTest, GetSetMuteAndUnmuteOnAPrivateServer)
{
    Sandbox sandbox;
    PulseServer pulse(sandbox);
    ASSERT_TRUE(pulse.isRunning());
    EXPECT_EQ(zelvorn({QStringLiteral("volume"), QStringLiteral("set"), QStringLiteral("0.25")}).status, 0);
    // PulseAudio's normal volume is 65536, and 0.25 * 65536 = 16384. The fraction applies directly
    // to the raw value, with no loudness curve in between.
    EXPECT_EQ(pulse.rawVolume(), 16384);
    const ZelvornRun get = zelvorn({QStringLiteral("volume")});
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, "0.250\n");
    EXPECT_EQ(zelvorn({QStringLiteral("volume"), QStringLiteral("mute")}).status, 0);
    EXPECT_TRUE(pulse.muted());
    // Muting must leave the level alone, since unmute below is expected to bring back the same
    // 16384 without being told it.
    EXPECT_EQ(pulse.rawVolume(), 16384);
    // The level is still printed while muted, with the word added after it. The JSON form keeps
    // the two facts in separate members.
    EXPECT_EQ(zelvorn({QStringLiteral("volume"), QStringLiteral("get")}).out, "0.250 muted\n");
    const QJsonObject json = QJsonDocument::fromJson(zelvorn({QStringLiteral("volume"), QStringLiteral("--json")}).out.toUtf8()).object();
    EXPECT_EQ(json, (QJsonObject{{QStringLiteral("volume"), 0.25}, {QStringLiteral("muted"), true}}));
    EXPECT_EQ(zelvorn({QStringLiteral("volume"), QStringLiteral("unmute")}).status, 0);
    EXPECT_FALSE(pulse.muted());
    EXPECT_EQ(pulse.rawVolume(), 16384);

    // A boosted sink is reported as it is, not as silence.
    pulse.setRawVolume(98304);
    // 98304 / 65536 = 1.5. Reading is not clamped to 1, although set refuses anything above it.
    EXPECT_EQ(zelvorn({QStringLiteral("volume"), QStringLiteral("get")}).out, "1.500\n");

    // Each of these is refused for its arguments alone: a level out of range, an option that mute
    // does not take, and an unknown action.
    const struct {
        QStringList arguments;
        QByteArray error;
    } bad[] = {
        {{QStringLiteral("volume"), QStringLiteral("set"), QStringLiteral("1.5")}, "from 0 to 1"},
        {{QStringLiteral("volume"), QStringLiteral("mute"), QStringLiteral("--json")}, "usage: zelvorn volume"},
        {{QStringLiteral("volume"), QStringLiteral("louder")}, "usage: zelvorn volume"},
    };
    for (const auto& c : bad) {
        const ZelvornRun run = zelvorn(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.error)) << run.err.toStdString();
    }
    // None of the refused commands may have touched the sink, so it still has the level set before
    // the loop.
    EXPECT_EQ(pulse.rawVolume(), 98304);

    // This comes last because the steps above need the server. With it gone the same get that
    // worked before fails with 1, not 2, as its arguments are still right.
    pulse.stop();
    const ZelvornRun gone = zelvorn({QStringLiteral("volume"), QStringLiteral("get")});
    EXPECT_EQ(gone.status, 1);
    EXPECT_TRUE(gone.err.contains("no default output device")) << gone.err.toStdString();
}

TEST(CliVolumeTest, AFailedReadIsAnErrorNotSilence)
{
    Sandbox sandbox;
    sandbox.useStandins({QStringLiteral("pactl")});
    // The answers are chained: the default sink is given by name, the short list ties speakers to
    // index 0, and volume and mute are answered for that index. Only the volume answer fails, so
    // the mute state alone must not be enough to print a line.
    sandbox.answer(QStringLiteral("pactl"), {QStringLiteral("get-default-sink")}, "speakers\n");
    sandbox.answer(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")},
                   "0\tspeakers\tmodule-alsa-card.c\ts16le 2ch 44100Hz\tRUNNING\n");
    sandbox.answer(QStringLiteral("pactl"), {QStringLiteral("get-sink-volume"), QStringLiteral("0")}, {}, 1, "Failure: No such entity\n");
    sandbox.answer(QStringLiteral("pactl"), {QStringLiteral("get-sink-mute"), QStringLiteral("0")}, "Mute: no\n");
    const ZelvornRun run = zelvorn({QStringLiteral("volume"), QStringLiteral("get")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("cannot be read")) << run.err.toStdString();
}

TEST(CliBrightnessTest, GetAndSet)
{
    Sandbox sandbox;
    PrivateBus system(sandbox, PrivateBus::Kind::System);
    DBusMock logind(system, QStringLiteral("logind"));
    ASSERT_TRUE(logind.isRunning());
    // The session has to be added before SetBrightness can be attached to its object path further
    // down.
    logind.mockCall(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("AddSession"),
                    {QStringLiteral("auto"), QStringLiteral("seat0"), uint(0), QStringLiteral("tester"), true});
    // 700 of 1000 steps is the 0.700 read first.
    const QString dir = FakeSystem::addBacklight(sandbox, QStringLiteral("intel_backlight"), 700, 1000);
    // The signature ssu is two strings and a number, so args[2] is the raw brightness. The Python
    // line writes it to the fake brightness file, which is how a later get sees what set did.
    // QString's arg fills in %1 and leaves %d for Python.
    logind.addMethod(QStringLiteral("/org/freedesktop/login1/session/auto"), QStringLiteral("org.freedesktop.login1.Session"),
                     QStringLiteral("SetBrightness"), QStringLiteral("ssu"), QString(),
                     QStringLiteral("open('%1/brightness', 'w').write('%d\\n' % args[2])").arg(dir));

    const ZelvornRun get = zelvorn({QStringLiteral("brightness")});
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, "0.700\n");
    EXPECT_EQ(zelvorn({QStringLiteral("brightness"), QStringLiteral("set"), QStringLiteral("0.4")}).status, 0);
    EXPECT_EQ(zelvorn({QStringLiteral("brightness"), QStringLiteral("get")}).out, "0.400\n");
    // Text that is not a number is a usage error like a number out of range, and the message names
    // the accepted range.
    const ZelvornRun bad = zelvorn({QStringLiteral("brightness"), QStringLiteral("set"), QStringLiteral("x")});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.contains("from 0 to 1"));

    // 0 keeps the panel lit unless switching it off is asked for.
    EXPECT_EQ(zelvorn({QStringLiteral("brightness"), QStringLiteral("set"), QStringLiteral("0")}).status, 0);
    // The lowest lit level is 0.010, or 10 of the 1000 steps. Only --allow-off below gets down to
    // a real 0.
    EXPECT_EQ(zelvorn({QStringLiteral("brightness"), QStringLiteral("get")}).out, "0.010\n");
    EXPECT_EQ(zelvorn({QStringLiteral("brightness"), QStringLiteral("set"), QStringLiteral("0"), QStringLiteral("--allow-off")}).status, 0);
    EXPECT_EQ(zelvorn({QStringLiteral("brightness"), QStringLiteral("get")}).out, "0.000\n");
}

TEST(CliBrightnessTest, NoDisplayIsAnError)
{
    Sandbox sandbox;
    // Nothing is written under this path, so no backlight can be found there.
    sandbox.setEnv("ZELVORN_SYS_ROOT", sandbox.path(QStringLiteral("sys")));
    // Reading and setting must fail alike, with 1 because the arguments themselves are valid.
    for (const QStringList& arguments : {QStringList{QStringLiteral("brightness")}, QStringList{QStringLiteral("brightness"), QStringLiteral("set"), QStringLiteral("0.5")}}) {
        const ZelvornRun run = zelvorn(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains("no display with a brightness control")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace

/*
 * Checks the path a temperature takes from hwmon files in a sandbox, in thousandths of a degree,
 * through SMC keys to the reader, the chosen processor sensor and the displayed text. Fake chips
 * are written first; the key layer encodes a reading as sp78 or, outside that range, as a float,
 * and the reader decodes it again. A result of -273.15 stands for no reading. The sensor list is
 * kept for the whole process while readings are taken afresh, so a test that changes machines has
 * to reset the reader before it asks.
 */
#include "monitor/LoadFigures.h"
#include "monitor/SMC.h"
#include "monitor/TemperatureReader.h"
#include "monitor/VoriZorirDefaults.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/SmcTransport.h"
#include "support/FakeSystem.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "taskmanager/TaskManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

using FakeSystem::Temperature;

// Each case builds its own controller; the process-wide answers must not
// carry over from the one before.
class TemperatureTest : public ::testing::Test {
protected:
    void SetUp() override { TemperatureReader::resetForTesting(); }
    // Resetting afterwards as well keeps this test's sensor list from reaching a later test in the
    // same process that does not use this fixture.
    void TearDown() override { TemperatureReader::resetForTesting(); }
};

// Runs one table of machines through three answers that must agree: the list of keys, the default
// picked from it, and the processor figure read through that default. The expected default is TC0P
// if listed, otherwise the first TC key, otherwise the ambient key.
TEST_F(TemperatureTest, DefaultSensorFollowsTheControllersKeys)
{
    struct Case {
        const char* name;
        // Fills the case's sandbox with chips; it runs after the reset and before the first
        // question, because the first answer is the one that is kept.
        std::function<void(Sandbox&)> hardware;
        QStringList sensors;
        QString defaultSensor;
        float processorDegrees;
    };
    const Case cases[] = {
        {"AMD with Tctl and Tdie",
         [](Sandbox& s) {
             FakeSystem::addHwmon(s, QStringLiteral("acpitz"), {{{}, 27800}});
             // With both labels present, TC0P has to carry the 41000 of Tdie and not the 51000 of
             // Tctl. The case further down with Tctl alone shows that TC0P falls back to Tctl.
             FakeSystem::addHwmon(s, QStringLiteral("k10temp"), {{QStringLiteral("Tctl"), 51000}, {QStringLiteral("Tdie"), 41000}});
         },
         {QStringLiteral("TA0P"), QStringLiteral("TC0D"), QStringLiteral("TC0P")},
         QStringLiteral("TC0P"),
         // Tctl carries an offset there: the processor's reading is Tdie's.
         41.0f},
        {"no TC0P: the first TC key",
         [](Sandbox& s) {
             FakeSystem::addHwmon(s, QStringLiteral("acpitz"), {{{}, 27800}});
             // Tdie alone yields TC0D and no TC0P, which forces the default onto the first key
             // that starts with TC.
             FakeSystem::addHwmon(s, QStringLiteral("k10temp"), {{QStringLiteral("Tdie"), 41000}});
         },
         {QStringLiteral("TA0P"), QStringLiteral("TC0D")},
         QStringLiteral("TC0D"),
         41.0f},
        {"only an ambient sensor",
         [](Sandbox& s) { FakeSystem::addHwmon(s, QStringLiteral("acpitz"), {{{}, 27800}}); },
         {QStringLiteral("TA0P")},
         QStringLiteral("TA0P"),
         27.8f},
        {"Intel package and cores, an NVMe drive",
         [](Sandbox& s) {
             // The drive is written before the processor, yet TH0P is expected last: the list
             // follows the order of the key names, not that of the chips. Two inputs give one key
             // here, so only one of them becomes a sensor.
             FakeSystem::addHwmon(s, QStringLiteral("nvme"), {{QStringLiteral("Composite"), 38850}, {QStringLiteral("Sensor 1"), 38850}});
             FakeSystem::addHwmon(s, QStringLiteral("coretemp"),
                                  {{QStringLiteral("Package id 0"), 55000}, {QStringLiteral("Core 0"), 52000}, {QStringLiteral("Core 1"), 54000}});
             // A chip name that has no mapping adds no key, even though its reading is a plausible
             // 30 °C.
             FakeSystem::addHwmon(s, QStringLiteral("unknownchip"), {{QStringLiteral("temp1"), 30000}});
         },
         {QStringLiteral("TC0C"), QStringLiteral("TC0P"), QStringLiteral("TC1C"), QStringLiteral("TH0P")},
         QStringLiteral("TC0P"),
         55.0f},
        {"AMD with Tctl only",
         [](Sandbox& s) { FakeSystem::addHwmon(s, QStringLiteral("k10temp"), {{QStringLiteral("Tctl"), 51000}}); },
         {QStringLiteral("TC0P")},
         QStringLiteral("TC0P"),
         51.0f},
        // From 128 °C the key is a float: the processor must not drop out
        // of the list and hand the default to the ambient sensor.
        {"a processor at 130 °C",
         [](Sandbox& s) {
             FakeSystem::addHwmon(s, QStringLiteral("acpitz"), {{{}, 27800}});
             FakeSystem::addHwmon(s, QStringLiteral("k10temp"), {{QStringLiteral("Tctl"), 130000}});
         },
         {QStringLiteral("TA0P"), QStringLiteral("TC0P")},
         QStringLiteral("TC0P"),
         130.0f},
        {"an Intel package at 128 °C and no TC0P",
         [](Sandbox& s) {
             FakeSystem::addHwmon(s, QStringLiteral("acpitz"), {{{}, 27800}});
             // 128 °C is the first whole degree that sp78 cannot hold: 128 * 256 = 32768, one more
             // than a signed 16-bit number allows. The key must stay in the list as a float and
             // still win over TA0P.
             FakeSystem::addHwmon(s, QStringLiteral("coretemp"), {{QStringLiteral("Core 0"), 128000}});
         },
         {QStringLiteral("TA0P"), QStringLiteral("TC0C")},
         QStringLiteral("TC0C"),
         128.0f},
        {"no temperatures at all", [](Sandbox& s) { FakeSystem::emptyHwmon(s); }, {}, QStringLiteral("TC0P"), -273.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test and not once per row, so without this reset the second row
        // would be given the first row's sensor list.
        TemperatureReader::resetForTesting();
        Sandbox sandbox;
        c.hardware(sandbox);
        const std::optional<QStringList> sensors = TemperatureReader::sensorNames();
        // An hwmon folder without chips still counts as a controller: the last row expects a list
        // that is present but empty. No list at all means that no controller was found. The
        // assertion also guards the dereference below.
        ASSERT_TRUE(sensors.has_value());
        EXPECT_EQ(*sensors, c.sensors);
        EXPECT_EQ(TemperatureReader().defaultSensor(), c.defaultSensor);
        // The tolerance covers the sp78 rounding: 27.8 is stored as 7117 / 256 = 27.80078, and the
        // error is at most 1/512 of a degree.
        EXPECT_NEAR(TaskManager::cpuProximityTemperature(), c.processorDegrees, 0.01f);
    }
}

// Goes below the reader to the key calls themselves, which need SMCOpen first. It pins the byte
// order, size and type that the reader relies on for decoding.
TEST_F(TemperatureTest, ControllerAnswersWithTheKeysBytes)
{
    Sandbox sandbox;
    FakeSystem::addHwmon(sandbox, QStringLiteral("k10temp"), {{QStringLiteral("Tctl"), 47500}});
    // The two unlabelled inputs of one chip become TA0P and TA1P, numbered from zero in the order
    // given.
    FakeSystem::addHwmon(sandbox, QStringLiteral("acpitz"), {{{}, 27800}, {{}, 300000}});

    SMCValue value;
    ASSERT_EQ(SMCOpen(), 0);
    ASSERT_EQ(SMCReadKey(SMCKeyFromName(QStringLiteral("TC0P")), value), 0);
    // sp78 holds the temperature times 256 with the high byte first: 47.5 * 256 = 12160 = 0x2F80.
    // The first byte is thus the whole degrees, 47, and the second the fraction, 128/256.
    EXPECT_EQ(value.bytes[0], 0x2F);
    EXPECT_EQ(value.bytes[1], 0x80);
    EXPECT_EQ(value.dataSize, 2u);
    EXPECT_EQ(value.dataType, Smc::kTypeSp78);
    // 300 °C does not fit an sp78: that key is a float instead.
    ASSERT_EQ(SMCReadKey(SMCKeyFromName(QStringLiteral("TA1P")), value), 0);
    EXPECT_EQ(value.dataType, Smc::kTypeFlt);
    EXPECT_EQ(value.dataSize, 4u);
    // Starts at a number that cannot be the answer, so a call that leaves the count untouched
    // fails the comparison.
    quint32 count = 12345;
    SMCReadKeysCount(count);
    EXPECT_EQ(count, 4u);  // #KEY, TA0P, TA1P, TC0P
    SMCValue past;
    // Indexes start at 0, so with four keys the last is 3 and the count itself is the first index
    // that must be refused.
    EXPECT_NE(SMCReadKeyAtIndex(count, past), 0);
    SMCClose();
    // Too hot for an sp78 is still a sensor.
    EXPECT_EQ(TemperatureReader::sensorNames(), (QStringList{QStringLiteral("TA0P"), QStringLiteral("TA1P"), QStringLiteral("TC0P")}));
}

// Feeds raw file text through the whole chain, one row per encoding or limit. The sp78 range runs
// from -128 to just under 128; readings beyond it must come back through the float type, and text
// that makes no possible temperature must come back as -273.15.
TEST_F(TemperatureTest, ReadingsAreDecodedByTheirType)
{
    const struct {
        const char* name;
        QByteArray millidegrees;
        float degrees;
    } cases[] = {
        {"sp78", "47500", 47.5f},
        {"zero", "0", 0.0f},
        // Stored to the nearest 1/256.
        {"rounded", "27800", 7117.0f / 256.0f},
        // sp78 is signed: below zero is not 251 °C.
        {"below zero", "-5000", -5.0f},
        {"sp78's lowest", "-128000", -128.0f},
        // Outside sp78 the controller answers a float, which reads as one.
        {"float at 128", "128000", 128.0f},
        {"float at 300", "300000", 300.0f},
        {"float far below", "-200000", -200.0f},
        // What hwmon cannot mean is no reading (2^55 would overflow the scaling).
        {"2^55", "36028797018963968", -273.15f},
        {"beyond 64 bits", "99999999999999999999", -273.15f},
        {"below absolute zero", "-300000", -273.15f},
        {"not a number", "n/a", -273.15f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemperatureReader::resetForTesting();
        Sandbox sandbox;
        // The device is created with a placeholder reading and its input file is then overwritten,
        // because rows such as "n/a" or a number beyond 64 bits cannot be given as an integer.
        const QString device = FakeSystem::addHwmon(sandbox, QStringLiteral("acpitz"), {{{}, 0}});
        sandbox.writeFile(device + QStringLiteral("/temp1_input"), c.millidegrees + "\n");
        EXPECT_FLOAT_EQ(TemperatureReader().temperatureOfSensorWithName(QStringLiteral("TA0P")), c.degrees);
    }
}

TEST_F(TemperatureTest, MissingKeysAndNoReadingShowNoFigure)
{
    Sandbox sandbox;
    FakeSystem::addHwmon(sandbox, QStringLiteral("acpitz"), {{{}, 30000}});
    TemperatureReader reader;
    // The only chip here gives TA0P, so TH0P is a well-formed name without a key, while TC on the
    // next line is too short to match one. Both must end in the no-reading value and not in an
    // error or 0 degrees.
    EXPECT_FLOAT_EQ(reader.temperatureOfSensorWithName(QStringLiteral("TH0P")), -273.15f);
    EXPECT_FLOAT_EQ(reader.temperatureOfSensorWithName(QStringLiteral("TC")), -273.15f);
    // The text function has to recognise both the no-reading value and NaN; otherwise the user
    // would see -273.1 or nan as if it were measured. Real values get one decimal, negative ones
    // included.
    EXPECT_EQ(temperatureText(-273.15f), QStringLiteral("--°C"));
    EXPECT_EQ(temperatureText(std::numeric_limits<float>::quiet_NaN()), QStringLiteral("--°C"));
    EXPECT_EQ(temperatureText(47.5f), QStringLiteral("47.5°C"));
    EXPECT_EQ(temperatureText(-5.0f), QStringLiteral("-5.0°C"));
}

// A key is the first four UTF-8 bytes of the name, the first in the highest place: T, C, 0, P are
// 54, 43, 30, 50. Shorter names are filled with zero bytes at the low end and longer ones are cut,
// so TC0PX gives the same key as TC0P.
TEST_F(TemperatureTest, ShortAndLongNamesPackFourBytes)
{
    const struct {
        QString name;
        quint32 key;
    } cases[] = {
        {QStringLiteral("TC0P"), 0x54433050},
        {QStringLiteral("TA"), 0x54410000},
        {QString(), 0},
        {QStringLiteral("TC0PX"), 0x54433050},
        // UTF-8 bytes, not UTF-16 units.
        {QStringLiteral("Tä"), 0x54C3A400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SMCKeyFromName(c.name), c.key) << c.name.toStdString();
    EXPECT_EQ(SMCKeyName(0x234B4559), QStringLiteral("#KEY"));
}

// The stored preference is looked up anew for each figure, so the rows share one sandbox and need
// no reset between them. Absent and the literal default name both lead to the default sensor, here
// TC0P from the package; another name is used as it stands, and an unknown one shows no reading
// instead of falling back.
TEST_F(TemperatureTest, PreferencePicksTheSensor)
{
    Sandbox sandbox;
    FakeSystem::addHwmon(sandbox, QStringLiteral("coretemp"), {{QStringLiteral("Package id 0"), 61250}});
    FakeSystem::addHwmon(sandbox, QStringLiteral("acpitz"), {{{}, 33000}, {{}, -200000}});
    Preferences& preferences = Platform::current().preferences();

    const struct {
        std::optional<QString> preference;
        float expected;
    } cases[] = {
        {std::nullopt, 61.25f},
        {QStringLiteral("CPUTemperatureSensorDefault"), 61.25f},
        {QStringLiteral("TA0P"), 33.0f},
        // Too cold for an sp78: a float key, read as one.
        {QStringLiteral("TA1P"), -200.0f},
        {QStringLiteral("TZZZ"), -273.15f},
    };
    for (const auto& c : cases) {
        if (c.preference)
            preferences.setObject(VoriZorirDefaults::kSensorKey, *c.preference);
        else
            preferences.removeObject(VoriZorirDefaults::kSensorKey);
        EXPECT_EQ(VoriZorirDefaults::sharedVoriZorirDefaults().cpuTemperatureSensor(),
                  c.preference.value_or(QStringLiteral("CPUTemperatureSensorDefault")));
        EXPECT_FLOAT_EQ(TaskManager::cpuProximityTemperature(), c.expected) << c.preference.value_or(QStringLiteral("(absent)")).toStdString();
    }
}

TEST_F(TemperatureTest, SensorListIsTakenOncePerProcess)
{
    Sandbox sandbox;
    FakeSystem::addHwmon(sandbox, QStringLiteral("acpitz"), {{{}, 30000}});
    EXPECT_EQ(TemperatureReader::sensorNames(), QStringList{QStringLiteral("TA0P")});
    EXPECT_EQ(TemperatureReader().defaultSensor(), QStringLiteral("TA0P"));

    // The new chip would add TC0P and also change the default, so it shows that both answers stay
    // as first given. Only a reset makes the reader look again.
    FakeSystem::addHwmon(sandbox, QStringLiteral("k10temp"), {{QStringLiteral("Tctl"), 50000}});
    EXPECT_EQ(TemperatureReader::sensorNames(), QStringList{QStringLiteral("TA0P")});
    EXPECT_EQ(TemperatureReader().defaultSensor(), QStringLiteral("TA0P"));
    // Readings are live, though.
    EXPECT_FLOAT_EQ(TemperatureReader().temperatureOfSensorWithName(QStringLiteral("TC0P")), 50.0f);
}

TEST_F(TemperatureTest, NoControllerIsADebugLineOnceUntilOneWasFoundAndLost)
{
    const QString noSmc = QStringLiteral("No SMC found: this machine reports no temperature sensors");
    // No hwmon folder on Linux; no IOKit in this build's macOS profile.
    for (const char* profile : {"linux", "macos"}) {
        SCOPED_TRACE(profile);
        TemperatureReader::resetForTesting();
        Sandbox sandbox(QString::fromLatin1(profile));
        sandbox.setEnv("ZELVORN_SYS_ROOT", sandbox.path(QStringLiteral("empty-sys")));
        LogCapture log;
        // Standard output is captured besides the log, because the line must reach the log alone.
        // The capture has to be ended by its matching call before the comparison.
        testing::internal::CaptureStdout();
        const std::optional<QStringList> sensors = TemperatureReader::sensorNames();
        // Every refresh asks again; the line is not repeated.
        float temperature = 0;
        for (int refresh = 0; refresh < 3; ++refresh)
            temperature = TemperatureReader().temperatureOfSensorWithName(QStringLiteral("TC0P"));
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(sensors.has_value());
        EXPECT_EQ(TemperatureReader().defaultSensor(), QStringLiteral("TC0P"));
        EXPECT_FLOAT_EQ(temperature, -273.15f);
        EXPECT_EQ(printed, std::string());
        EXPECT_EQ(log.count(noSmc), 1);
        const QStringList logged = log.messages();
        EXPECT_FALSE(std::any_of(logged.cbegin(), logged.cend(), [](const QString& line) { return line.contains(QStringLiteral("Error")); }));
    }

    // Found, then lost: said once more.
    TemperatureReader::resetForTesting();
    Sandbox sandbox;
    FakeSystem::addHwmon(sandbox, QStringLiteral("acpitz"), {{{}, 30000}});
    LogCapture log;
    EXPECT_FLOAT_EQ(TemperatureReader().temperatureOfSensorWithName(QStringLiteral("TA0P")), 30.0f);
    // Pointing the system root at an empty place takes the controller away while the reader's
    // state stays. Having found one makes the loss worth a line, and three refreshes must still
    // give exactly one.
    sandbox.setEnv("ZELVORN_SYS_ROOT", sandbox.path(QStringLiteral("empty-sys")));
    for (int refresh = 0; refresh < 3; ++refresh)
        TemperatureReader().temperatureOfSensorWithName(QStringLiteral("TA0P"));
    EXPECT_EQ(log.count(noSmc), 1);
}

TEST_F(TemperatureTest, ControllerRefusesMalformedCalls)
{
    Sandbox sandbox;
    FakeSystem::addHwmon(sandbox, QStringLiteral("acpitz"), {{{}, 30000}});
    SmcTransport& transport = Platform::current().smcTransport();
    quint32 service = 0;
    ASSERT_EQ(transport.firstMatchingService("AppleSMC", service), 0);
    quint32 connection = 0;
    ASSERT_EQ(transport.serviceOpen(service, 0, connection), 0);

    SMCKeyData in;
    SMCKeyData out;
    // Clears the fields that are not set below, so that the transport does not read leftover
    // memory.
    std::memset(&in, 0, sizeof in);
    in.key = SMCKeyFromName(QStringLiteral("TA0P"));
    in.data8 = Smc::kCmdReadKeyInfo;
    // The size is passed by address and counts as input too: it must state the full size of the
    // output structure. It is set again before each call that needs a different value.
    std::size_t size = sizeof out;
    EXPECT_EQ(transport.callStructMethod(connection, 2, &in, sizeof in - 1, &out, &size), SmcReturn::BadArgument);
    size = sizeof out - 1;
    EXPECT_EQ(transport.callStructMethod(connection, 2, &in, sizeof in, &out, &size), SmcReturn::BadArgument);
    size = sizeof out;
    EXPECT_EQ(transport.callStructMethod(connection, 3, &in, sizeof in, &out, &size), SmcReturn::Unsupported);
    EXPECT_EQ(transport.callStructMethod(connection, 2, &in, sizeof in, &out, &size), 0);
    // There are two levels of failure. The return value tells whether the call was accepted, and
    // the result byte inside the structure whether the controller could serve it, so a caller has
    // to check both.
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.keyInfo.dataType, Smc::kTypeSp78);

    // Unknown keys and commands are answered, with a failing result byte.
    in.key = SMCKeyFromName(QStringLiteral("TX9Z"));
    EXPECT_EQ(transport.callStructMethod(connection, 2, &in, sizeof in, &out, &size), 0);
    EXPECT_NE(out.result, 0);
    in.data8 = 42;
    EXPECT_EQ(transport.callStructMethod(connection, 2, &in, sizeof in, &out, &size), 0);
    EXPECT_NE(out.result, 0);

    // A closed connection number must stop working; the same request that was answered just before
    // now has to fail at the level of the call.
    transport.serviceClose(connection);
    EXPECT_EQ(transport.callStructMethod(connection, 2, &in, sizeof in, &out, &size), SmcReturn::NotOpen);
}

} // namespace

/*
 * Tests reading and setting the screen brightness, from the rounding of raw levels up to the
 * slider pop-up and the panel's button. Levels are read from a fake sysfs tree and written through
 * a mocked logind on a private bus, so a test can compare the D-Bus calls with the files they
 * change. The fixture installs a SetBrightness that succeeds; tests of a refusal replace it with
 * one that raises an error. Widgets work in the background, so those tests wait until the widget
 * is idle before they look.
 */
#include "platform/linux/LinuxDisplays.h"
#include "statuspanel/Brightness.h"
#include "statuspanel/CustomSlider.h"
#include "statuspanel/LightVC.h"
#include "statuspanel/StatusView.h"
#include "support/DBusMock.h"
#include "support/FakeSystem.h"
#include "support/Sandbox.h"
#include "ui/TransientNote.h"

#include <QAbstractButton>
#include <QDBusMessage>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString kSession = QStringLiteral("/org/freedesktop/login1/session/auto");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");

// Returns an empty array when the file cannot be opened, so a missing device never equals an
// expected level.
QByteArray level(const QString& dir)
{
    QFile file(dir + QStringLiteral("/brightness"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// logind on a private system bus with the caller's session "auto", whose
// SetBrightness writes the level into the fake sysfs tree the way the
// kernel would.
class BrightnessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(logind.isRunning());
        const QDBusMessage added = logind.mockCall(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("AddSession"),
                                                   {QStringLiteral("auto"), QStringLiteral("seat0"), uint(::getuid()), QStringLiteral("tester"), true});
        ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();
        // Must be set before the method is added, since the path is put into the Python text at
        // that moment.
        backlights = sandbox.path(QStringLiteral("sys/class/backlight"));
        // Qt's arg() fills in only %1; the %d stays for Python, which formats the level. The
        // signature "ssu" makes args[1] the device name and args[2] the level.
        ASSERT_TRUE(logind.addMethod(kSession, kSessionInterface, QStringLiteral("SetBrightness"), QStringLiteral("ssu"), QString(),
                                     QStringLiteral("open('%1/' + args[1] + '/brightness', 'w').write('%d\\n' % args[2])").arg(backlights)));
    }

    // The order of these members matters: the bus is built from the sandbox and the mock from the
    // bus, and they are destroyed in reverse.
    Sandbox sandbox;
    PrivateBus system{sandbox, PrivateBus::Kind::System};
    DBusMock logind{system, QStringLiteral("logind")};
    QString backlights;
};

TEST_F(BrightnessTest, EveryDeviceIsSetAndTheFirstIsReported)
{
    const QString intel = FakeSystem::addBacklight(sandbox, QStringLiteral("intel_backlight"), 400, 1000);
    const QString acpi = FakeSystem::addBacklight(sandbox, QStringLiteral("acpi_video0"), 7, 10);

    // Name order: acpi_video0 first.
    EXPECT_FLOAT_EQ(get_brightness(), 0.7f);

    // The value returned is the number of devices set. For acpi_video0, 0.25 * 10 = 2.5 is rounded
    // up to 3, and for intel_backlight 0.25 * 1000 = 250. Reading back therefore gives 3 / 10 =
    // 0.3 and not 0.25.
    EXPECT_EQ(set_brightness(0.25f).value(), 2);
    const QList<DBusMock::Call> calls = logind.calls(kSession);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].method, QStringLiteral("SetBrightness"));
    EXPECT_EQ(calls[0].arguments, (QVariantList{QStringLiteral("backlight"), QStringLiteral("acpi_video0"), uint(3)}));
    EXPECT_EQ(calls[1].arguments, (QVariantList{QStringLiteral("backlight"), QStringLiteral("intel_backlight"), uint(250)}));
    EXPECT_EQ(level(acpi), "3");
    EXPECT_EQ(level(intel), "250");
    EXPECT_FLOAT_EQ(get_brightness(), 0.3f);

    set_brightness(1.0f);
    EXPECT_EQ(level(acpi), "10");
    EXPECT_EQ(level(intel), "1000");
    // The slider's bottom keeps the backlight lit; only an explicit request
    // may turn it off.
    set_brightness(0.0f);
    EXPECT_EQ(level(acpi), "1");
    EXPECT_EQ(level(intel), "10");
    EXPECT_FLOAT_EQ(get_brightness(), 0.1f);
    set_brightness(0.0f, Displays::Floor::AllowOff);
    EXPECT_EQ(level(acpi), "0");
    EXPECT_EQ(level(intel), "0");
}

TEST(BacklightFloorTest, TheLowestLevelWrittenKeepsThePanelLit)
{
    const struct {
        float brightness;
        qint64 maximum;
        qint64 keepLit;
        qint64 allowOff;
    } cases[] = {
        {0.0f, 10, 1, 0},          // at least 1
        {0.0f, 1000, 10, 0},       // or 1 % of a fine scale
        {0.004f, 120000, 1200, 480},
        {0.5f, 1000, 500, 500},    // above the floor nothing changes
        {1.0f, 255, 255, 255},
        {0.0f, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maximum);
        EXPECT_EQ(LinuxDisplays::rawLevel(c.brightness, c.maximum, Displays::Floor::KeepLit), c.keepLit);
        EXPECT_EQ(LinuxDisplays::rawLevel(c.brightness, c.maximum, Displays::Floor::AllowOff), c.allowOff);
    }
}

TEST_F(BrightnessTest, UnreadableDeviceIsSkippedWithItsMessage)
{
    const QString broken = FakeSystem::addBacklight(sandbox, QStringLiteral("acpi_video0"), 5, 10);
    // Without its maximum the level cannot be turned into a fraction. This device comes first in
    // name order, so the test also shows that reading goes on to the next one: 400 / 1000 = 0.4.
    QFile::remove(broken + QStringLiteral("/max_brightness"));
    const QString intel = FakeSystem::addBacklight(sandbox, QStringLiteral("intel_backlight"), 400, 1000);

    testing::internal::CaptureStderr();
    EXPECT_FLOAT_EQ(get_brightness(), 0.4f);
    EXPECT_EQ(set_brightness(0.5f).value(), 1);
    const std::string printed = testing::internal::GetCapturedStderr();
    // Error 2 is the system's code for a missing file. The skipped device still counts as display
    // 0x1.
    EXPECT_NE(printed.find("failed to get brightness of display 0x1 (error 2)\n"), std::string::npos) << printed;
    EXPECT_EQ(level(broken), "5");
    EXPECT_EQ(level(intel), "500");
    // One call means that no write was tried for the device that could not be read.
    ASSERT_EQ(logind.calls(kSession).size(), 1);
}

TEST_F(BrightnessTest, RefusedWriteIsPrinted)
{
    const QString acpi = FakeSystem::addBacklight(sandbox, QStringLiteral("acpi_video0"), 5, 10);
    // Adding the method again takes the place of the one from SetUp, so nothing writes the level
    // file and it must stay at 5. The D-Bus error AccessDenied is expected to be printed as error
    // 13, the system's code for permission denied.
    ASSERT_TRUE(logind.addMethod(kSession, kSessionInterface, QStringLiteral("SetBrightness"), QStringLiteral("ssu"), QString(),
                                 QStringLiteral("raise dbus.exceptions.DBusException('Not allowed', "
                                                "name='org.freedesktop.DBus.Error.AccessDenied')")));
    testing::internal::CaptureStderr();
    // With its only device refusing, the call has no count to return and tests as false.
    EXPECT_FALSE(set_brightness(0.9f));
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Failed to set brightness of display 0x1 (error 13)\n"), std::string::npos) << printed;
    EXPECT_EQ(level(acpi), "5");
}

TEST_F(BrightnessTest, PopUpKeepsTheBacklightLitAndNotesARefusal)
{
    const QString acpi = FakeSystem::addBacklight(sandbox, QStringLiteral("acpi_video0"), 5, 10);
    QWidget window;
    auto* light = new LightVC(&window);
    window.show();
    // Reads the level in the background; the slider holds 5 / 10 = 0.5 only once the pop-up is no
    // longer busy.
    light->changeLightValue();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !light->isBusy(); }, 10000));
    EXPECT_FLOAT_EQ(float(light->mySoundSlider()->value()), 0.5f);

    light->closeLightButtonAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !light->isBusy(); }, 10000));
    // Slider and hardware differ here: the slider goes to 0 while the device stays at 1, the
    // lowest lit level on a scale of 10.
    EXPECT_EQ(light->mySoundSlider()->value(), 0.0);
    EXPECT_EQ(level(acpi), "1");
    EXPECT_EQ(TransientNote::current(&window), nullptr);

    // From here on each write is refused, so the next change must bring up a note and leave the
    // level at 1. The check before this showed that a successful write brings none.
    ASSERT_TRUE(logind.addMethod(kSession, kSessionInterface, QStringLiteral("SetBrightness"), QStringLiteral("ssu"), QString(),
                                 QStringLiteral("raise dbus.exceptions.DBusException('Not allowed', "
                                                "name='org.freedesktop.DBus.Error.AccessDenied')")));
    light->changeLight(0.9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !light->isBusy(); }, 10000));
    ASSERT_NE(TransientNote::current(&window), nullptr);
    EXPECT_EQ(level(acpi), "1");
}

TEST(BrightnessNoDisplayTest, ThePanelsBrightnessButtonIsOffWithoutABacklightAndSaysWhy)
{
    // Each round gets a fresh sandbox, and the system root is set before the panel is built, since
    // the panel is already reading the brightness when the test first asks.
    for (const bool backlight : {true, false}) {
        Sandbox sandbox;
        sandbox.setEnv("ZELVORN_SYS_ROOT", sandbox.path(QStringLiteral("sys")));
        if (backlight)
            FakeSystem::addBacklight(sandbox, QStringLiteral("intel_backlight"), 50, 100);
        StatusView panel;
        // The button's state and tooltip are checked only after the reading has ended, because
        // they depend on whether a backlight was found.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isReadingBrightness(); }, 10000));
        EXPECT_EQ(panel.brightnessButton()->isEnabled(), backlight);
        EXPECT_EQ(panel.brightnessButton()->toolTip(), backlight ? QStringLiteral("屏幕亮度") : LightVC::noDisplayToolTip());
    }
}

TEST(BrightnessNoDisplayTest, NoDeviceReadsMinusOne)
{
    {
        Sandbox sandbox;
        sandbox.setEnv("ZELVORN_SYS_ROOT", sandbox.path(QStringLiteral("sys")));
        EXPECT_FLOAT_EQ(get_brightness(), -1.0f);
        EXPECT_FALSE(set_brightness(0.5f));
    }
    {
        // The sandbox set to "macos" gives the same -1, but also prints a message, and on standard
        // output, unlike the device errors above, which go to standard error.
        Sandbox sandbox(QStringLiteral("macos"));
        testing::internal::CaptureStdout();
        EXPECT_FLOAT_EQ(get_brightness(), -1.0f);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed, "cannot get list of displays (error 1000)\n");
    }
}

} // namespace

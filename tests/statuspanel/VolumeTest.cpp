/*
 * Checks the volume functions against a private PulseAudio server, and the pop-up's rules and
 * image names as plain calculations. The fixture tests set the sink's raw state through the server
 * helper, call the function and read the state back through the same helper, so a wrong conversion
 * cannot hide behind its own inverse. Two more tests take the server away and check the log.
 */
#include "statuspanel/Volume.h"
#include "support/LogCapture.h"
#include "support/PulseServer.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

namespace {

// The raw volume that reads as 1.0; raw values are fractions of it, so 16384 is 0.25.
constexpr qint64 kNorm = 65536;

// A private PulseAudio with one null sink as the default device.
class VolumeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // server that is not there.
        ASSERT_TRUE(pulse.isRunning()) << "pulseaudio did not start";
    }

    Sandbox sandbox;
    // Built from the sandbox, so it must be declared after it; it is also destroyed first.
    PulseServer pulse{sandbox};
};

TEST_F(VolumeTest, FirstSinkIsADevice)
{
    // The null sink is the server's sink number 0; that must not read as "none".
    EXPECT_NE(defaultOutputDeviceID(), 0u);
}

TEST_F(VolumeTest, SetMasterVolumeRules)
{
    struct Case {
        const char* name;
        double volume;
        // The device's raw volume and mute state afterwards.
        qint64 raw;
        bool muted;
        bool reported;
    };
    // 16384, a value none of the accepted volumes produces, so an untouched volume can be told
    // from a written one. The quietest case gives 0.001 * 65536 = 65.536, rounded to 66.
    const qint64 start = kNorm / 4;
    const Case cases[] = {
        {"a volume unmutes", 0.5, kNorm / 2, false, true},
        {"full volume", 1.0, kNorm, false, true},
        {"the quietest volume is not mute", 0.001, 66, false, true},
        {"below 0.001 mutes and keeps the volume", 0.0005, start, true, true},
        {"zero mutes", 0.0, start, true, true},
        {"above 1 does nothing", 1.5, start, true, false},
        {"below 0 does nothing", -0.1, start, true, false},
        {"not a number does nothing", std::nan(""), start, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the same volume, muted. That makes unmuting visible and
        // shows that a refused value leaves the mute state alone too.
        pulse.setRawVolume(start);
        pulse.setMuted(true);
        EXPECT_EQ(setMasterVolume(c.volume).ok(), c.reported);
        EXPECT_EQ(pulse.rawVolume(), c.raw);
        EXPECT_EQ(pulse.muted(), c.muted);
    }
}

TEST_F(VolumeTest, GetMasterVolumeReadsTheLoudestChannel)
{
    // "shown" is the value limited to the slider's range, "asItIs" the unlimited one. Raw 98304 is
    // 98304 / 65536 = 1.5, which the slider gets as 1.0. In the balance case the channels read
    // 0.25 and 0.5, and the louder one counts.
    const struct {
        const char* name;
        QStringList volumes;
        double shown;
        double asItIs;
    } cases[] = {
        {"30 %", {QStringLiteral("19661")}, 19661.0 / kNorm, 19661.0 / kNorm},
        {"balance", {QStringLiteral("16384"), QStringLiteral("32768")}, 0.5, 0.5},
        {"silent", {QStringLiteral("0")}, 0.0, 0.0},
        // Boosted past 100 % is loud, not silent: full on the slider.
        {"boosted", {QStringLiteral("98304")}, 1.0, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // pactl applies a single volume to all channels, and a list to one channel each.
        pulse.pactl(QStringList{QStringLiteral("set-sink-volume"), PulseServer::kSink} + c.volumes);
        EXPECT_DOUBLE_EQ(getMasterVolume(), c.shown);
        EXPECT_DOUBLE_EQ(readMasterVolume().value(), c.asItIs);
    }
}

TEST_F(VolumeTest, MuteIsReadAndSetAlone)
{
    pulse.setRawVolume(kNorm / 2);
    pulse.setMuted(true);
    EXPECT_TRUE(readMasterMute().value());
    EXPECT_TRUE(setMasterMute(false));
    EXPECT_FALSE(pulse.muted());
    EXPECT_FALSE(readMasterMute().value());
    // Unmuting must leave the raw volume at 32768; setMasterMute has no business with the level.
    EXPECT_EQ(pulse.rawVolume(), kNorm / 2);
}

TEST(VolumePopUpRulesTest, WhatThePopUpShowsAndWrites)
{
    // Opening maps the device to the slider: 0.004 is under one percent and becomes exactly 0,
    // while 1.5 is held at 1.0.
    const struct {
        const char* name;
        double deviceVolume;
        double slider;
        const char* image;
    } opened[] = {
        {"below 1 % shows 0", 0.004, 0.0, "ic_volume_no"},
        {"30 %", 0.3, 0.3, "ic_volume"},
        {"boosted shows full", 1.5, 1.0, "ic_volume"},
    };
    for (const auto& c : opened) {
        SCOPED_TRACE(c.name);
        const VolumeSliderState state = SonderLogic::changeSondValue(c.deviceVolume);
        EXPECT_EQ(state.sliderValue, c.slider);
        EXPECT_EQ(state.imageName, QLatin1String(c.image));
    }

    // Moving maps the slider to the device. Position 0 stays 0 on the slider but writes 0.001, the
    // smallest volume that setMasterVolume does not turn into a mute. The speaker button puts
    // 0.001 in both places.
    const struct {
        const char* name;
        VolumeMove move;
        double slider;
        double written;
        const char* image;
    } moves[] = {
        {"0 writes the quietest volume, not mute", SonderLogic::changeSound(0.0), 0.0, 0.001, "ic_volume_no"},
        {"a volume", SonderLogic::changeSound(0.5), 0.5, 0.5, "ic_volume"},
        {"the speaker button", SonderLogic::closeSoundButtonAction(), 0.001, 0.001, "ic_volume_no"},
    };
    for (const auto& c : moves) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.move.state.sliderValue, c.slider);
        EXPECT_EQ(c.move.volume, c.written);
        EXPECT_EQ(c.move.state.imageName, QLatin1String(c.image));
    }
}

TEST(VolumeImageTest, BelowOnePercentShowsSilence)
{
    // The limit itself counts as audible: 0.005 shows silence, 0.01 already shows the normal
    // image. Both image functions must switch at the same point.
    const struct {
        double volume;
        const char* speaker;
        const char* statusButton;
    } cases[] = {
        {0.0, "ic_volume_no", "tab_volume_disable"},
        {0.005, "ic_volume_no", "tab_volume_disable"},
        {0.01, "ic_volume", "tab_volume"},
        {0.75, "ic_volume", "tab_volume"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(volumeImageName(c.volume), QLatin1String(c.speaker)) << c.volume;
        EXPECT_EQ(statusVolumeImageName(c.volume), QLatin1String(c.statusButton)) << c.volume;
    }
}

TEST(VolumeTestNoServer, NoDeviceIsLoggedAndReadsZero)
{
    // Without a device, both platform profiles have to give the same results and the same log.
    for (const char* profile : {"linux", "macos"}) {
        SCOPED_TRACE(profile);
        Sandbox sandbox(QString::fromLatin1(profile));
        // A server address where nothing listens, never the machine's own.
        sandbox.setEnv("PULSE_SERVER", QStringLiteral("unix:") + sandbox.path(QStringLiteral("no-pulse")));
        LogCapture log;
        EXPECT_EQ(defaultOutputDeviceID(), 0u);
        EXPECT_EQ(getMasterVolume(), 0.0);
        EXPECT_FALSE(setMasterVolume(0.5));
        EXPECT_FALSE(readMasterVolume());
        // Four calls are made above but three messages expected, so at least one of them has to
        // fail without logging.
        EXPECT_EQ(log.count(QStringLiteral("Cannot find default output device!")), 3);
    }
}

TEST_F(VolumeTest, ServerGoneMidwayIsLogged)
{
    pulse.stop();
    // Starts after the server has stopped, so the message found below comes from the write and not
    // from the shutdown.
    LogCapture log;
    setMasterVolume(0.5);
    EXPECT_TRUE(log.contains(QStringLiteral("Cannot find default output device!")));
}

} // namespace

#include "statuspanel/Volume.h"
#include "support/LogCapture.h"
#include "support/PulseServer.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 kNorm = 65536;

// A private PulseAudio with one null sink as the default device.
class VolumeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pulse.isRunning()) << "pulseaudio did not start";
    }

    Sandbox sandbox;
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
        pulse.setRawVolume(start);
        pulse.setMuted(true);
        EXPECT_EQ(setMasterVolumeReporting(c.volume), c.reported);
        EXPECT_EQ(pulse.rawVolume(), c.raw);
        EXPECT_EQ(pulse.muted(), c.muted);
    }
}

TEST_F(VolumeTest, GetMasterVolumeReadsTheLoudestChannel)
{
    const struct {
        const char* name;
        QStringList volumes;
        double expected;
    } cases[] = {
        {"30 %", {QStringLiteral("19661")}, 19661.0 / kNorm},
        {"balance", {QStringLiteral("16384"), QStringLiteral("32768")}, 0.5},
        {"silent", {QStringLiteral("0")}, 0.0},
        // Boosted past 100 % reads as 0, as a value out of range does.
        {"boosted", {QStringLiteral("98304")}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pulse.pactl(QStringList{QStringLiteral("set-sink-volume"), PulseServer::kSink} + c.volumes);
        EXPECT_DOUBLE_EQ(getMasterVolume(), c.expected);
    }
}

TEST_F(VolumeTest, PopUpShowsAndSetsTheVolume)
{
    // Opening: below 1 % the slider shows 0 and the muted speaker.
    pulse.setRawVolume(qRound(0.004 * kNorm));
    VolumeSliderState state = SonderLogic::changeSondValue();
    EXPECT_EQ(state.sliderValue, 0.0);
    EXPECT_EQ(state.imageName, QStringLiteral("ic_volume_no"));
    pulse.setRawVolume(qRound(0.3 * kNorm));
    state = SonderLogic::changeSondValue();
    EXPECT_NEAR(state.sliderValue, 0.3, 1.0 / kNorm);
    EXPECT_EQ(state.imageName, QStringLiteral("ic_volume"));

    // Moving the slider to 0 sets the quietest volume, not mute.
    pulse.setMuted(true);
    state = SonderLogic::changeSound(0.0);
    EXPECT_EQ(state.sliderValue, 0.0);
    EXPECT_EQ(state.imageName, QStringLiteral("ic_volume_no"));
    EXPECT_EQ(pulse.rawVolume(), 66);
    EXPECT_FALSE(pulse.muted());

    pulse.setMuted(true);
    state = SonderLogic::changeSound(0.5);
    EXPECT_EQ(state.sliderValue, 0.5);
    EXPECT_EQ(state.imageName, QStringLiteral("ic_volume"));
    EXPECT_EQ(pulse.rawVolume(), kNorm / 2);
    EXPECT_FALSE(pulse.muted());

    // The speaker button: slider and device at 0.001, not muted.
    state = SonderLogic::closeSoundButtonAction();
    EXPECT_EQ(state.sliderValue, 0.001);
    EXPECT_EQ(state.imageName, QStringLiteral("ic_volume_no"));
    EXPECT_EQ(pulse.rawVolume(), 66);
    EXPECT_FALSE(pulse.muted());
}

TEST(VolumeImageTest, BelowOnePercentShowsSilence)
{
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
    for (const char* profile : {"linux", "macos"}) {
        SCOPED_TRACE(profile);
        Sandbox sandbox(QString::fromLatin1(profile));
        // A server address where nothing listens, never the machine's own.
        sandbox.setEnv("PULSE_SERVER", QStringLiteral("unix:") + sandbox.path(QStringLiteral("no-pulse")));
        LogCapture log;
        EXPECT_EQ(defaultOutputDeviceID(), 0u);
        EXPECT_EQ(getMasterVolume(), 0.0);
        EXPECT_FALSE(setMasterVolumeReporting(0.5));
        EXPECT_EQ(log.count(QStringLiteral("Cannot find default output device!")), 2);
        const VolumeSliderState state = SonderLogic::changeSondValue();
        EXPECT_EQ(state.sliderValue, 0.0);
        EXPECT_EQ(state.imageName, QStringLiteral("ic_volume_no"));
    }
}

TEST_F(VolumeTest, ServerGoneMidwayIsLogged)
{
    pulse.stop();
    LogCapture log;
    setMasterVolume(0.5);
    EXPECT_TRUE(log.contains(QStringLiteral("Cannot find default output device!")));
}

} // namespace

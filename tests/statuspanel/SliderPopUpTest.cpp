// The volume and brightness pop-ups as the status panel and the main window
// show them, against a private sound server. Reads and writes arrive on the
// main thread after the fact, so each step waits for them.
#include "app/MainViewController.h"
#include "statuspanel/CustomSlider.h"
#include "statuspanel/StatusView.h"
#include "support/PulseServer.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

#include <unistd.h>

namespace {

// The raw volume that the slider shows as 1.0: kNorm / 2 reads as 0.5. A sink can be set above it,
// and the slider then stays at 1.0.
constexpr qint64 kNorm = 65536;

// Runs the event loop until the pop-up has no read or write under way. It returns false after ten
// seconds, so callers assert on it before looking at values.
template <class View>
bool settled(View* view)
{
    return QTest::qWaitFor([&] { return !view->isBusy(); }, 10000);
}

class SliderPopUpTest : public ::testing::Test {
protected:
    Sandbox sandbox;
    PulseServer pulse{sandbox};
};

// The volume button is pressed twice on purpose: the second press must not add another SonderVC.
// The pop-ups are counted as children of the panel, by type.
TEST_F(SliderPopUpTest, StatusPanelShowsOnePopUpOfEachKindAndDropsThemOnExit)
{
    ASSERT_TRUE(pulse.isRunning());
    pulse.setRawVolume(kNorm / 2);
    StatusView panel;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isReadingVolume(); }, 10000));
    EXPECT_EQ(panel.volumeButtonImage(), QStringLiteral("tab_volume"));
    panel.sonderButtonAction();
    panel.sonderButtonAction();
    panel.lightButtonAction();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.findChildren<SonderVC*>().size(), 1);
    EXPECT_EQ(panel.findChildren<LightVC*>().size(), 1);
    // Rising 13 points above the panel's bottom, over the volume button.
    EXPECT_EQ(panel.volumBgView()->geometry(), QRect(61, panel.height() - 143, 32, 130));
    ASSERT_TRUE(settled(panel.sonderVC()));
    EXPECT_NEAR(panel.sonderVC()->mySoundSlider()->value(), 0.5, 0.01);

    // Silenced from the pop-up, then the pointer leaves it.
    panel.sonderVC()->closeSoundButtonAction();
    ASSERT_TRUE(settled(panel.sonderVC()));
    panel.mouseExitForPopVC();
    QCoreApplication::processEvents();
    // Outside a running event loop processEvents() leaves deferred deletions pending, so they are
    // delivered explicitly before the children are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.findChildren<SonderVC*>().isEmpty());
    EXPECT_TRUE(panel.findChildren<LightVC*>().isEmpty());
    // The button image is only compared once no reading is under way, since it depends on the
    // volume read back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isReadingVolume(); }, 10000));
    EXPECT_EQ(panel.volumeButtonImage(), QStringLiteral("tab_volume_disable"));
    EXPECT_FALSE(pulse.muted()) << "silent, not muted";
}

TEST_F(SliderPopUpTest, MainWindowVolumeIconFollowsTheDevice)
{
    ASSERT_TRUE(pulse.isRunning());
    // The conversion truncates: 0.005 gives 327 and 0.3 gives 19660. The first is not zero, so the
    // "no volume" image must also cover a volume that is merely very low.
    const std::pair<qint64, const char*> cases[] = {{qint64(kNorm * 0.005), "ic_volume_no"}, {qint64(kNorm * 0.3), "ic_volume"}};
    for (const auto& [raw, image] : cases) {
        pulse.setRawVolume(raw);
        MainViewController controller;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.isReadingVolume(); }, 10000));
        EXPECT_EQ(controller.volumeButtonImage(), QLatin1String(image)) << raw;
    }

    MainViewController controller;
    controller.openSoundView();
    SonderVC* sound = controller.soundVC();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isVisible());
    sound->changeSound(0);
    EXPECT_EQ(sound->speakerImageName(), QStringLiteral("ic_volume_no")) << "the image follows the hand at once";
    ASSERT_TRUE(settled(sound));
    // A slider at zero does not write raw zero: 66 of 65536 is about 0.1 percent, low enough for
    // the "no volume" image below.
    EXPECT_EQ(pulse.rawVolume(), 66);
    controller.mouseExitForPopVC();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.isReadingVolume(); }, 10000));
    EXPECT_EQ(controller.volumeButtonImage(), QStringLiteral("ic_volume_no"));
    controller.openSoundView();
    // The same pointer must come back after the pointer has left, unlike in the status panel,
    // where leaving deletes the pop-ups.
    EXPECT_EQ(controller.soundVC(), sound) << "the volume pop-up is built once";
}

// The sink starts at 98304, one and a half times kNorm. Reading it must only cap what is shown;
// writing the capped 1.0 back would lower the user's volume without a touch of the slider.
TEST_F(SliderPopUpTest, ABoostedSinkShowsFullAndStaysBoostedUntilTheSliderMoves)
{
    ASSERT_TRUE(pulse.isRunning());
    pulse.setRawVolume(kNorm * 3 / 2);
    SonderVC sound;
    sound.changeSondValue();
    ASSERT_TRUE(settled(&sound));
    EXPECT_EQ(sound.mySoundSlider()->value(), 1.0);
    EXPECT_EQ(sound.speakerImageName(), QStringLiteral("ic_volume"));
    EXPECT_EQ(pulse.rawVolume(), kNorm * 3 / 2);

    sound.changeSound(0.8);
    ASSERT_TRUE(settled(&sound));
    // Only an actual move writes: 0.8 * 65536 is 52428.8, rounded to 52429.
    EXPECT_EQ(pulse.rawVolume(), qRound(0.8 * kNorm));
}

TEST_F(SliderPopUpTest, AMoveBeforeTheReadingArrivesIsNotUndoneByIt)
{
    ASSERT_TRUE(pulse.isRunning());
    pulse.setRawVolume(kNorm / 4);
    SonderVC sound;
    // Starts a reading that would deliver 0.25. No events are processed before the move to 0.7
    // below, so the result is sure to arrive after it and must be dropped.
    sound.changeSondValue();
    sound.mySoundSlider()->setValue(0.7);
    sound.changeSound(0.7);
    ASSERT_TRUE(settled(&sound));
    EXPECT_EQ(sound.mySoundSlider()->value(), 0.7);
    EXPECT_EQ(pulse.rawVolume(), qRound(0.7 * kNorm));
}

// The children of this process that run the given program.
int childrenRunning(const QByteArray& program)
{
    int count = 0;
    const QByteArray self = QByteArray::number(::getpid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        // A process may have ended since the listing, and a directory that is no process may have
        // no stat file; both are skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ..."
        const QByteArray line = stat.readAll();
        // The name may itself contain spaces or brackets, so the last bracket ends it. Skipping ")
        // " leaves the state as field 0 and the parent as field 1: "123 (pactl) S 100 ..." gives
        // "S" and "100".
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        // A zombie has ended and only waits to be collected; counting it would make a stopped
        // listener look alive. The kernel keeps just 15 characters of the name, so a longer
        // program name would not match.
        if (line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1) == program && fields.value(1) == self && fields.value(0) != "Z")
            ++count;
    }
    return count;
}

TEST_F(SliderPopUpTest, TheShownSliderFollowsAChangeMadeElsewhere)
{
    ASSERT_TRUE(pulse.isRunning());
    pulse.setRawVolume(kNorm / 2);
    QWidget window;
    auto* sound = new SonderVC(&window);
    window.show();
    sound->changeSondValue();
    ASSERT_TRUE(settled(sound));
    EXPECT_NEAR(sound->mySoundSlider()->value(), 0.5, 0.01);
    ASSERT_TRUE(QTest::qWaitFor([] { return childrenRunning("pactl") == 1; }, 5000)) << "listening to the sound server";
    // The process exists a little before it is subscribed, and a change made in between would go
    // unnoticed.
    QTest::qWait(300);

    // pactl set-sink-volume @DEFAULT_SINK@ 20% in a terminal.
    pulse.setRawVolume(kNorm / 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(sound->mySoundSlider()->value() - 0.2) < 0.01; }, 5000)) << sound->mySoundSlider()->value();

    // Out of sight it stops listening.
    window.hide();
    EXPECT_TRUE(QTest::qWaitFor([] { return childrenRunning("pactl") == 0; }, 5000));
    pulse.setRawVolume(kNorm);
    // Nothing should happen, so there is no condition to wait for; the slider must still show 0.2
    // although the sink is now at full volume.
    QTest::qWait(500);
    EXPECT_NEAR(sound->mySoundSlider()->value(), 0.2, 0.01);
}

// Stands outside the fixture because that would start a sound server. Both environment variables
// are set before the pop-ups are built, and a failed reading must still end, or settled() would
// time out.
TEST(SliderPopUpMissingServiceTest, SlidersWithoutTheirServiceAreDisabledWithATip)
{
    Sandbox sandbox;
    // Nothing listens here, and there is no backlight.
    sandbox.setEnv("PULSE_SERVER", QStringLiteral("unix:") + sandbox.path(QStringLiteral("no-pulse")));
    sandbox.setEnv("ZELVORN_SYS_ROOT", sandbox.path(QStringLiteral("sys")));

    SonderVC sound;
    sound.changeSondValue();
    ASSERT_TRUE(settled(&sound));
    EXPECT_FALSE(sound.mySoundSlider()->isEnabled());
    EXPECT_FALSE(sound.closeSoundButton()->isEnabled());
    EXPECT_EQ(sound.mySoundSlider()->toolTip(), SonderVC::noDeviceToolTip());

    LightVC light;
    light.changeLightValue();
    ASSERT_TRUE(settled(&light));
    EXPECT_FALSE(light.mySoundSlider()->isEnabled());
    EXPECT_EQ(light.mySoundSlider()->toolTip(), LightVC::noDisplayToolTip());
    EXPECT_EQ(light.mySoundSlider()->value(), 0.0);
}

TEST(SliderTest, DragSetsTheValueFromTheBottom)
{
    CustomSlider slider;
    // Starts outside the slider's range, so a click that emits nothing can't pass for a value.
    double moved = -1;
    QObject::connect(&slider, &CustomSlider::moved, [&](double v) { moved = v; });
    // A quarter of the way down from the top is three quarters up from the bottom, hence 0.75. The
    // second click lands 10 pixels below the widget and must be held at 0.0.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(10, slider.height() / 4));
    EXPECT_NEAR(moved, 0.75, 0.02);
    EXPECT_NEAR(CustomSliderCell::filledHeight(moved), 0.75 * 85, 2);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(10, slider.height() + 10));
    EXPECT_EQ(moved, 0.0);
}

} // namespace

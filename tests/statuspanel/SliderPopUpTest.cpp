// The volume and brightness pop-ups as the status panel and the main window
// show them, against a private sound server.
#include "shell/MainViewController.h"
#include "statuspanel/CustomSlider.h"
#include "statuspanel/StatusView.h"
#include "support/PulseServer.h"
#include "support/Sandbox.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class SliderPopUpTest : public ::testing::Test {
protected:
    Sandbox sandbox;
    PulseServer pulse{sandbox};
};

TEST_F(SliderPopUpTest, StatusPanelShowsOnePopUpOfEachKindAndDropsThemOnExit)
{
    ASSERT_TRUE(pulse.isRunning());
    pulse.setRawVolume(65536 / 2);
    StatusView panel;
    EXPECT_EQ(panel.volumeButtonImage(), QStringLiteral("tab_volume"));
    panel.sonderButtonAction();
    panel.sonderButtonAction();
    panel.lightButtonAction();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.findChildren<SonderVC*>().size(), 1);
    EXPECT_EQ(panel.findChildren<LightVC*>().size(), 1);
    // Rising 13 points above the panel's bottom, over the volume button.
    EXPECT_EQ(panel.volumBgView()->geometry(), QRect(61, panel.height() - 143, 32, 130));
    EXPECT_NEAR(panel.sonderVC()->mySoundSlider()->value(), 0.5, 0.01);

    // Silenced from the pop-up, then the pointer leaves it.
    panel.sonderVC()->closeSoundButtonAction();
    panel.mouseExitForPopVC();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.findChildren<SonderVC*>().isEmpty());
    EXPECT_TRUE(panel.findChildren<LightVC*>().isEmpty());
    EXPECT_EQ(panel.volumeButtonImage(), QStringLiteral("tab_volume_disable"));
    EXPECT_FALSE(pulse.muted()) << "silent, not muted";
}

TEST_F(SliderPopUpTest, MainWindowVolumeIconFollowsTheDevice)
{
    ASSERT_TRUE(pulse.isRunning());
    const std::pair<qint64, const char*> cases[] = {{qint64(65536 * 0.005), "ic_volume_no"}, {qint64(65536 * 0.3), "ic_volume"}};
    for (const auto& [raw, image] : cases) {
        pulse.setRawVolume(raw);
        MainViewController controller;
        EXPECT_EQ(controller.volumeButtonImage(), QLatin1String(image)) << raw;
    }

    MainViewController controller;
    controller.openSoundView();
    SonderVC* sound = controller.soundVC();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isVisible());
    sound->changeSound(0);
    EXPECT_EQ(sound->speakerImageName(), QStringLiteral("ic_volume_no"));
    controller.mouseExitForPopVC();
    EXPECT_EQ(controller.volumeButtonImage(), QStringLiteral("ic_volume_no"));
    controller.openSoundView();
    EXPECT_EQ(controller.soundVC(), sound) << "the volume pop-up is built once";
}

TEST(SliderTest, DragSetsTheValueFromTheBottom)
{
    CustomSlider slider;
    double moved = -1;
    QObject::connect(&slider, &CustomSlider::moved, [&](double v) { moved = v; });
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(10, slider.height() / 4));
    EXPECT_NEAR(moved, 0.75, 0.02);
    EXPECT_NEAR(CustomSliderCell::filledHeight(moved), 0.75 * 85, 2);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(10, slider.height() + 10));
    EXPECT_EQ(moved, 0.0);
}

} // namespace

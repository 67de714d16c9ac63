/*
 * Checks how the progress views turn a percentage into the width and colour of a bar, and how the
 * window buttons choose their image. The button tests send events to a tab strip or a lone button,
 * emit the shared main-window signals, and then read back image names and the hover and pressed
 * flags. Widgets are built anew in each test, but the main-window watch is one shared object.
 */
#include "app/TabBarView.h"
#include "base/format/Format.h"
#include "ui/HMTrafficButtonsContainer.h"
#include "ui/QBProgressView.h"
#include "ui/TMProgressBar.h"
#include "ui/TMProgressView.h"
#include "ui/MainWindowWatch.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ProgressTest, BarWidthFollowsThePercentage)
{
    struct Case {
        int track;
        float percentage;
        int width;
    };
    // Expected widths are track times percentage over 100, taken up to the next whole pixel: 99.6
    // of 200 is 199.2 and gives 200, 99.4 is 198.8 and gives 199. Values outside 0 to 100 stop at
    // the ends of the track.
    const Case cases[] = {
        {200, 0, 0}, {200, 100, 200}, {200, 99.6f, 200}, {200, 99.4f, 199}, {200, 50, 100}, {300, 50, 150}, {300, 60, 180}, {200, 120, 200}, {200, -5, 0},
    };
    for (const Case& c : cases) {
        QBProgressView progress;
        progress.resize(c.track, 6);
        progress.changeProgressValue(c.percentage);
        EXPECT_EQ(progress.pProgress1()->width(), c.width) << c.track << " " << c.percentage;
        EXPECT_EQ(progress.pProgress1()->height(), 6);
    }
}

TEST(ProgressTest, TaskBarTurnsAmberFrom160Points)
{
    TMProgressView progress;
    progress.resize(300, 8);
    progress.show();
    progress.changeProgressValue(50);
    EXPECT_EQ(progress.bar()->width(), 150);
    EXPECT_EQ(progress.bar()->fillColor(), getColor(89, 143, 255, 1));
    progress.changeProgressValue(60);
    EXPECT_EQ(progress.bar()->width(), 180);
    EXPECT_EQ(progress.bar()->fillColor(), getColor(255, 192, 6, 1));
    // No value is set again, so the bar must work from the 60 per cent it last received: 200 * 60
    // / 100 is 120.
    progress.resize(200, 8);
    EXPECT_EQ(progress.bar()->width(), 120) << "the bar stays proportional when the track is resized";
}

class TrafficTest : public ::testing::Test {
protected:
    void resignMain() { emit MainWindowWatch::shared().didResignMain(nullptr); }
    void becomeMain() { emit MainWindowWatch::shared().didBecomeMain(nullptr); }
    void hover(TabBarView& strip)
    {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        // sendEvent delivers at once, so a test can read the image on its next line without
        // running an event loop.
        QCoreApplication::sendEvent(&strip, &enter);
    }
    void leave(TabBarView& strip)
    {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&strip, &leave);
    }
    QString image(const HMTrafficButtonsContainer& b) const { return b.currentImageName(); }
};

TEST_F(TrafficTest, LightsFollowMainWindowAndStripHover)
{
    TabBarView strip;
    strip.setMiniButAction(true);
    HMTrafficButtonsContainer& close = *strip.closeButton();
    HMTrafficButtonsContainer& minimize = *strip.minButton();
    EXPECT_EQ(image(close), QStringLiteral("window-button-close-active"));

    hover(strip);
    EXPECT_EQ(image(close), QStringLiteral("window-button-close-hover"));
    EXPECT_EQ(image(minimize), QStringLiteral("window-button-minimize-hover"));
    leave(strip);
    EXPECT_EQ(image(close), QStringLiteral("window-button-close-active"));

    // Not the main window: hovering changes nothing.
    resignMain();
    EXPECT_EQ(image(close), QStringLiteral("window-button-all-inactive"));
    hover(strip);
    EXPECT_EQ(image(close), QStringLiteral("window-button-all-inactive"));
    EXPECT_FALSE(close.hoverState());

    // Becoming main again while the pointer is over the strip shows the glyph.
    close.hoverIn();
    // Even a direct hoverIn() is refused while the window is not main, which is why becoming main
    // next shows the plain active image.
    EXPECT_FALSE(close.hoverState());
    becomeMain();
    EXPECT_EQ(image(close), QStringLiteral("window-button-close-active"));
    hover(strip);
    // No enter event follows this time: the hover gained while main has to show again by itself.
    resignMain();
    becomeMain();
    EXPECT_EQ(image(close), QStringLiteral("window-button-close-hover"));
}

TEST_F(TrafficTest, PressAndReleaseMoveHover)
{
    HMTrafficButtonsContainer minimize(QStringLiteral("minimize"));
    minimize.resize(12, 12);
    minimize.setup();
    QTest::mousePress(&minimize, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(minimize.pressedState());
    EXPECT_FALSE(minimize.hoverState());
    // No enter event was sent, so it is the release that turns hover on.
    QTest::mouseRelease(&minimize, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_FALSE(minimize.pressedState());
    EXPECT_TRUE(minimize.hoverState());
}

TEST_F(TrafficTest, AButtonGoneHearsNoMore)
{
    auto button = std::make_unique<HMTrafficButtonsContainer>(QStringLiteral("close"));
    button->setup();
    button.reset();
    // Under the address sanitizer a light still listening would be a use after free.
    resignMain();
    becomeMain();
}

} // namespace

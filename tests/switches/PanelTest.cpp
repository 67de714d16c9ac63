// Both switch grids: the version gates, what a click shows and starts, and
// switches that this desktop cannot offer.
#include "support/DBusMock.h"
#include "support/Sandbox.h"
#include "switches/DesktopSettings.h"
#include "switches/HightActionVC.h"
#include "switches/HightActionViewController.h"
#include "switches/KeepAwake.h"
#include "ui/SwitchButton.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class MacPanelTest : public ::testing::Test {
protected:
    MacPanelTest()
    {
        sandbox.useStandins({QStringLiteral("defaults"), QStringLiteral("killall"), QStringLiteral("open"), QStringLiteral("date"),
                             QStringLiteral("/usr/bin/osascript"), QStringLiteral("/usr/bin/sw_vers"), QStringLiteral("/usr/bin/caffeinate")});
        version("10.15.7");
    }
    void version(const char* text) { sandbox.answer(QStringLiteral("sw_vers"), {QStringLiteral("-productVersion")}, QByteArray(text) + '\n'); }
    void answerDefaults(const QStringList& read, const QByteArray& output)
    {
        sandbox.answer(QStringLiteral("defaults"), read, output);
    }
    bool enabled(SwitchGrid& grid, int number) { return grid.button(number)->isEnabled(); }

    Sandbox sandbox{QStringLiteral("macos")};
};

TEST_F(MacPanelTest, VersionGatesOfEachPanel)
{
    struct Case {
        const char* version;
        QList<int> mainDisabled;
        QList<int> statusDisabled;
    };
    const Case cases[] = {
        {"10.9.5", {2, 4, 6, 7}, {7}},
        {"10.12.6", {6, 7}, {7}},
        {"10.13.6", {}, {7}},
        {"10.15.7", {}, {}},
    };
    for (const Case& c : cases) {
        version(c.version);
        HightActionVC main;
        HightActionViewController status;
        for (int n = 1; n <= 8; ++n) {
            EXPECT_EQ(enabled(main, n), !c.mainDisabled.contains(n)) << c.version << " main " << n;
            EXPECT_EQ(enabled(status, n), !c.statusDisabled.contains(n)) << c.version << " status " << n;
        }
        if (c.mainDisabled.contains(7)) {
            EXPECT_EQ(main.buttonImage(7), QStringLiteral("Disabled"));
            EXPECT_EQ(main.iconImage(7), QStringLiteral("ic_night_off"));
        }
        if (c.statusDisabled.contains(7)) {
            EXPECT_EQ(status.buttonImage(7), QStringLiteral("tab_Disabled"));
            EXPECT_EQ(status.iconImage(7), QStringLiteral("tab_Night"));
        }
    }
}

TEST_F(MacPanelTest, ProbesShowTheirAnswers)
{
    answerDefaults({QStringLiteral("read"), QStringLiteral("com.apple.finder"), QStringLiteral("CreateDesktop")}, "FALSE\n");
    answerDefaults({QStringLiteral("read"), QStringLiteral("com.apple.dock"), QStringLiteral("autohide")}, "1\n");
    answerDefaults({QStringLiteral("read"), QStringLiteral("-g"), QStringLiteral("AppleInterfaceStyle")}, "Dark\n");
    HightActionVC main;
    HightActionViewController status;
    EXPECT_EQ(main.buttonImage(1), QStringLiteral("Active"));
    EXPECT_EQ(main.iconImage(1), QStringLiteral("ic_about"));
    EXPECT_EQ(status.buttonImage(1), QStringLiteral("tab_Active"));
    EXPECT_EQ(status.iconImage(1), QStringLiteral("tab_hide_desktop"));
    EXPECT_EQ(status.buttonImage(8), QStringLiteral("tab_Active"));
    EXPECT_EQ(status.iconImage(2), QStringLiteral("tab_dark"));
    EXPECT_EQ(main.buttonImage(3), QStringLiteral("Disabled")) << "hidden files were never shown";
    EXPECT_EQ(main.iconImage(3), QStringLiteral("ic_hide_off"));
    EXPECT_EQ(main.buttonImage(4), QStringLiteral("Disabled")) << "the screen saver is an action";
    EXPECT_EQ(main.buttonImage(9), QStringLiteral("Disabled")) << "AirPods are not probed";
}

TEST_F(MacPanelTest, ClickFlipsAtOnceAndStartsTheToggle)
{
    HightActionVC main;
    ASSERT_EQ(main.buttonImage(1), QStringLiteral("Disabled"));
    sandbox.clearCalls();
    main.button(1)->click();
    EXPECT_EQ(main.buttonImage(1), QStringLiteral("Active"));
    EXPECT_EQ(main.iconImage(1), QStringLiteral("ic_about"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sandbox.callsOf(QStringLiteral("killall")).isEmpty(); }, 5000));
    EXPECT_TRUE(sandbox.callsOf(QStringLiteral("defaults")).contains(
        QStringList{QStringLiteral("write"), QStringLiteral("com.apple.finder"), QStringLiteral("CreateDesktop"), QStringLiteral("FALSE")}));

    // The Dock asks for the opposite of what was shown, without probing.
    answerDefaults({QStringLiteral("read"), QStringLiteral("com.apple.dock"), QStringLiteral("autohide")}, "1\n");
    HightActionViewController status;
    ASSERT_EQ(status.buttonImage(8), QStringLiteral("tab_Active"));
    sandbox.clearCalls();
    status.button(8)->click();
    EXPECT_EQ(status.buttonImage(8), QStringLiteral("tab_Disabled"));
    EXPECT_EQ(status.iconImage(8), QStringLiteral("tab_dock"));
    const QList<QStringList> scripts = sandbox.callsOf(QStringLiteral("osascript"));
    ASSERT_EQ(scripts.size(), 1);
    EXPECT_TRUE(scripts[0].value(1).contains(QStringLiteral("set autohide of dock preferences to no")));
    EXPECT_TRUE(sandbox.callsOf(QStringLiteral("defaults")).isEmpty());

    sandbox.clearCalls();
    status.button(4)->click();
    EXPECT_EQ(status.buttonImage(4), QStringLiteral("tab_Disabled"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sandbox.callsOf(QStringLiteral("open")).isEmpty(); }, 5000));
}

TEST_F(MacPanelTest, KeepAwakeIsPerPanelAndOutlivesTheGrid)
{
    {
        HightActionVC main;
        main.button(5)->click();
        EXPECT_EQ(main.buttonImage(5), QStringLiteral("Active"));
    }
    HightActionVC rebuilt;
    HightActionViewController status;
    EXPECT_EQ(rebuilt.buttonImage(5), QStringLiteral("Active"));
    EXPECT_EQ(status.buttonImage(5), QStringLiteral("tab_Disabled"));
    rebuilt.button(5)->click();
    EXPECT_FALSE(KeepAwake::isOn(SwitchPanel::Main));
}

TEST(LinuxPanelTest, SwitchesTheDesktopCannotOfferAreDisabled)
{
    Sandbox sandbox;
    ASSERT_TRUE(DesktopSettings::use(sandbox, {}));
    PrivateBus system(sandbox, PrivateBus::Kind::System);
    PrivateBus session(sandbox, PrivateBus::Kind::Session);
    HightActionVC main;
    HightActionViewController status;
    for (int n : {1, 2, 3, 6, 7, 8}) {
        EXPECT_FALSE(main.button(n)->isEnabled()) << n;
        EXPECT_FALSE(status.button(n)->isEnabled()) << n;
        EXPECT_EQ(main.buttonImage(n), QStringLiteral("Disabled")) << n;
    }
    EXPECT_FALSE(main.button(5)->isEnabled()) << "no screen saver service to hold";
    EXPECT_FALSE(main.button(9)->isEnabled());
    EXPECT_FALSE(main.button(10)->isEnabled());
    EXPECT_FALSE(main.button(10)->toolTip().isEmpty()) << "says why Bluetooth is off limits";
}

TEST(LinuxPanelTest, ClickChangesTheRealSettingAndTheNextGridShowsIt)
{
    Sandbox sandbox;
    ASSERT_TRUE(DesktopSettings::use(sandbox));
    PrivateBus system(sandbox, PrivateBus::Kind::System);
    PrivateBus session(sandbox, PrivateBus::Kind::Session);
    HightActionVC main;
    ASSERT_TRUE(main.button(2)->isEnabled());
    const bool wasDark = main.showsOn(2);
    main.button(2)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return HightActionViewController().showsOn(2) == !wasDark; }, 5000));
    main.button(3)->click();
    EXPECT_EQ(DesktopSettings::get(QStringLiteral("org.gtk.Settings.FileChooser"), QStringLiteral("show-hidden")), QStringLiteral("true"));
}

} // namespace

// Both switch grids: the version gates, what a click shows and starts, and
// switches that this desktop cannot offer.
#include "support/DBusMock.h"
#include "support/Sandbox.h"
#include "switches/SwitchCatalog.h"
#include "support/DesktopSettings.h"
#include "switches/HightActionVC.h"
#include "switches/HightActionViewController.h"
#include "switches/KeepAwake.h"
#include "ui/SwitchButton.h"

#include <QDBusMessage>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Probes and toggles answer on a worker; a grid is settled once they are in.
bool settled(const SwitchGrid& grid)
{
    // Waiting runs the event loop, which lets the workers' answers reach the grid. Returns false
    // after 20 seconds, so callers assert on it before they look at a button.
    return QTest::qWaitFor([&] { return !grid.isBusy(); }, 20'000);
}

class MacPanelTest : public ::testing::Test {
protected:
    MacPanelTest()
    {
        // caffeinate is replaced too, since the keep-awake button is clicked here and must not
        // start the real tool.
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
    // Lists the button numbers each panel must grey out at a version. The panels have separate
    // gates: at 10.9.5 the main panel loses 2, 4, 6 and 7, the status panel just 7.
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
        // Set before the grids are built, so that both are created under the version of this row.
        version(c.version);
        HightActionVC main;
        HightActionViewController status;
        ASSERT_TRUE(settled(main) && settled(status)) << c.version;
        // Stops at 8: the AirPods and Bluetooth buttons, 9 and 10, are left out of the version
        // table.
        for (int n = 1; n <= 8; ++n) {
            EXPECT_EQ(enabled(main, n), !c.mainDisabled.contains(n)) << c.version << " main " << n;
            EXPECT_EQ(enabled(status, n), !c.statusDisabled.contains(n)) << c.version << " status " << n;
        }
        // "Disabled" is the picture for off and also appears on buttons that can be clicked, so
        // the picture alone does not prove a gate. That is why isEnabled is checked separately
        // above.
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
    // FALSE here means that the icons are hidden, so button 1 has to show as active. The Dock and
    // dark mode answers below also mean on.
    answerDefaults({QStringLiteral("read"), QStringLiteral("com.apple.finder"), QStringLiteral("CreateDesktop")}, "FALSE\n");
    answerDefaults({QStringLiteral("read"), QStringLiteral("com.apple.dock"), QStringLiteral("autohide")}, "1\n");
    answerDefaults({QStringLiteral("read"), QStringLiteral("-g"), QStringLiteral("AppleInterfaceStyle")}, "Dark\n");
    HightActionVC main;
    HightActionViewController status;
    ASSERT_TRUE(settled(main) && settled(status));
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

TEST_F(MacPanelTest, ClickFlipsAtOnceThenShowsWhatTheSystemReports)
{
    HightActionVC main;
    ASSERT_TRUE(settled(main));
    // No answer was set for CreateDesktop, so the switch starts as off and the click asks for on.
    ASSERT_EQ(main.buttonImage(1), QStringLiteral("Disabled"));
    sandbox.clearCalls();
    main.button(1)->click();
    // Checked before the event loop runs again, so this picture comes from the click itself and
    // not from a probe.
    EXPECT_EQ(main.buttonImage(1), QStringLiteral("Active"));
    EXPECT_EQ(main.iconImage(1), QStringLiteral("ic_about"));
    ASSERT_TRUE(settled(main));
    EXPECT_FALSE(sandbox.callsOf(QStringLiteral("killall")).isEmpty());
    EXPECT_TRUE(sandbox.callsOf(QStringLiteral("defaults")).contains(
        QStringList{QStringLiteral("write"), QStringLiteral("com.apple.finder"), QStringLiteral("CreateDesktop"), QStringLiteral("FALSE")}));
    // The stand-in Finder kept its icons, and the button says so.
    EXPECT_EQ(main.buttonImage(1), QStringLiteral("Disabled"));
    EXPECT_TRUE(main.button(1)->toolTip().contains(QStringLiteral("desktop-icons still reads off"))) << main.button(1)->toolTip().toStdString();

    // The Dock asks for the opposite of what was shown, before reading.
    answerDefaults({QStringLiteral("read"), QStringLiteral("com.apple.dock"), QStringLiteral("autohide")}, "1\n");
    HightActionViewController status;
    ASSERT_TRUE(settled(status));
    ASSERT_EQ(status.buttonImage(8), QStringLiteral("tab_Active"));
    // Changed behind the grid's back: the button shows on, the system now says off. A toggle that
    // read first would ask for "true"; the "no" below proves that the shown state decides.
    answerDefaults({QStringLiteral("read"), QStringLiteral("com.apple.dock"), QStringLiteral("autohide")}, "0\n");
    sandbox.clearCalls();
    status.button(8)->click();
    EXPECT_EQ(status.buttonImage(8), QStringLiteral("tab_Disabled"));
    EXPECT_EQ(status.iconImage(8), QStringLiteral("tab_dock"));
    ASSERT_TRUE(settled(status));
    const QList<QStringList> calls = sandbox.calls();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls[0].value(0), QStringLiteral("osascript"));
    // The full record starts with the program name, so index 1 is "-e" and index 2 is the script.
    EXPECT_TRUE(calls[0].value(2).contains(QStringLiteral("set autohide of dock preferences to no")));
    EXPECT_EQ(status.buttonImage(8), QStringLiteral("tab_Disabled"));
    EXPECT_EQ(main.buttonImage(8), QStringLiteral("Disabled")) << "both panels show the same truth";

    sandbox.clearCalls();
    status.button(4)->click();
    // An action has no state to show, so its picture stays off even right after the click.
    EXPECT_EQ(status.buttonImage(4), QStringLiteral("tab_Disabled"));
    ASSERT_TRUE(settled(status));
    EXPECT_FALSE(sandbox.callsOf(QStringLiteral("open")).isEmpty());
}

TEST_F(MacPanelTest, KeepAwakeIsPerPanelAndOutlivesTheGrid)
{
    {
        HightActionVC main;
        ASSERT_TRUE(settled(main));
        // Switched on inside this block so that the grid is destroyed while keep-awake is still
        // held.
        main.button(5)->click();
        EXPECT_EQ(main.buttonImage(5), QStringLiteral("Active"));
        ASSERT_TRUE(settled(main));
    }
    HightActionVC rebuilt;
    HightActionViewController status;
    // Read before waiting on purpose: the flag lives outside the grid, so a new one can draw it at
    // once.
    EXPECT_EQ(rebuilt.buttonImage(5), QStringLiteral("Active")) << "the flag is known before any probe";
    ASSERT_TRUE(settled(rebuilt) && settled(status));
    EXPECT_EQ(rebuilt.buttonImage(5), QStringLiteral("Active"));
    // The status panel has a flag of its own and must not pick up the one held by the main panel.
    EXPECT_EQ(status.buttonImage(5), QStringLiteral("tab_Disabled"));
    // The rebuilt grid must be able to end what the destroyed one began. This also leaves the main
    // panel's flag off at the end of the test.
    rebuilt.button(5)->click();
    ASSERT_TRUE(settled(rebuilt));
    EXPECT_FALSE(KeepAwake::isOn(SwitchPanel::Main));
}

TEST(LinuxPanelTest, SwitchesTheDesktopCannotOfferAreDisabled)
{
    Sandbox sandbox;
    // The empty list takes the place of the default settings that the fixture further down uses,
    // which is why this test sets up its own sandbox.
    ASSERT_TRUE(DesktopSettings::use(sandbox, {}));
    // Both buses are private and no service is started on them, so screen saver and Bluetooth
    // services of the host can't leak in.
    PrivateBus system(sandbox, PrivateBus::Kind::System);
    PrivateBus session(sandbox, PrivateBus::Kind::Session);
    HightActionVC main;
    HightActionViewController status;
    ASSERT_TRUE(settled(main) && settled(status));
    // Number 4 is missing because the screen saver button is not checked here; 5, 9 and 10 depend
    // on bus services and follow separately.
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

class LinuxPanelFixture : public ::testing::Test {
protected:
    // Done here and not in a constructor because a fatal assertion needs a function it can return
    // from. If it fails, the test body is skipped.
    void SetUp() override { ASSERT_TRUE(DesktopSettings::use(sandbox)); }

    Sandbox sandbox;
    PrivateBus system{sandbox, PrivateBus::Kind::System};
    PrivateBus session{sandbox, PrivateBus::Kind::Session};
};

const QString kInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kGtk3 = QStringLiteral("org.gtk.Settings.FileChooser");

TEST_F(LinuxPanelFixture, ClickChangesTheRealSettingAndTheNextGridShowsIt)
{
    HightActionVC main;
    ASSERT_TRUE(settled(main));
    ASSERT_TRUE(main.button(2)->isEnabled());
    // The starting state is remembered instead of assumed, so the checks hold for a light or a
    // dark desktop.
    const bool wasDark = main.showsOn(2);
    main.button(2)->click();
    EXPECT_EQ(main.showsOn(2), !wasDark) << "flips at once";
    ASSERT_TRUE(settled(main));
    // Still flipped after the wait, so the read after the toggle confirmed the change and did not
    // undo it.
    EXPECT_EQ(main.showsOn(2), !wasDark);
    HightActionViewController next;
    // Asked without waiting for its probes, so the value must come from state shared between
    // grids.
    EXPECT_EQ(next.showsOn(2), !wasDark) << "a new grid starts from what is known";
    main.button(3)->click();
    ASSERT_TRUE(settled(main));
    EXPECT_EQ(DesktopSettings::get(kGtk3, QStringLiteral("show-hidden")), QStringLiteral("true"));
}

TEST_F(LinuxPanelFixture, BothPanelsFollowChangesMadeElsewhere)
{
    HightActionVC main;
    HightActionViewController status;
    ASSERT_TRUE(settled(main) && settled(status));
    ASSERT_FALSE(main.showsOn(2));

    // From a terminal, while both grids are open.
    ASSERT_TRUE(DesktopSettings::set(kInterface, QStringLiteral("color-scheme"), QStringLiteral("'prefer-dark'")));
    // Nothing was clicked, so neither grid need be busy and settled() would prove nothing. The
    // wait is for the change itself to reach both panels.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.showsOn(2) && status.showsOn(2); }, 10'000));

    // A click in one panel shows in the other.
    status.button(3)->click();
    ASSERT_TRUE(settled(status));
    EXPECT_TRUE(status.showsOn(3));
    // Only the clicked grid was waited for; the other must be up to date by then too.
    EXPECT_TRUE(main.showsOn(3));

    // Two quick clicks apply in order: the setting ends where it began.
    main.button(6)->click();
    // Sent before the first toggle has been waited for. Each click reverses what is shown, so the
    // button ends as off, and the second request must not overtake the first.
    main.button(6)->click();
    EXPECT_FALSE(main.showsOn(6));
    ASSERT_TRUE(settled(main));
    EXPECT_FALSE(main.showsOn(6));
    // The setting is the reverse of the switch: banners shown means that Do Not Disturb is off.
    EXPECT_EQ(DesktopSettings::get(QStringLiteral("org.gnome.desktop.notifications"), QStringLiteral("show-banners")), QStringLiteral("true"));
}

TEST_F(LinuxPanelFixture, RefusedToggleFlipsBackAndSaysWhy)
{
    struct Case {
        const char* label;
        // What the desktop's gsettings does with the write.
        QByteArray answer;
        QString why;
    };
    // Covers two kinds of failure. In the first the tool exits with 1 and its error text becomes
    // the reason; in the second it reports success, and only reading the setting back reveals that
    // nothing changed.
    const Case cases[] = {
        {"says no", "echo \"The key is not writable\" >&2; exit 1", QStringLiteral("not writable")},
        {"says yes and changes nothing", "exit 0", QStringLiteral("dark-mode still reads off")},
    };
    for (const Case& c : cases) {
        // Catches writes to color-scheme and passes other calls on. "set
        // org.gnome.desktop.interface color-scheme 'prefer-dark'" matches, a "get" of the same key
        // does not, so probes still see the real value. The full path in exec keeps the script
        // from calling itself.
        const QString script = QStringLiteral("#!/bin/sh\ncase \"$*\" in *\"set %1 color-scheme \"*) %2 ;; esac\nexec /usr/bin/gsettings \"$@\"\n")
                                   .arg(kInterface, QString::fromLatin1(c.answer));
        // A script needs the execute bit to be started as a command, so the permissions are set
        // explicitly after writing.
        QFile::setPermissions(sandbox.writeFile(QStringLiteral("bin/gsettings"), script.toUtf8()),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        HightActionViewController status;
        ASSERT_TRUE(settled(status)) << c.label;
        ASSERT_FALSE(status.showsOn(2)) << c.label;
        status.button(2)->click();
        EXPECT_TRUE(status.showsOn(2)) << c.label << ": flips at once";
        ASSERT_TRUE(settled(status)) << c.label;
        EXPECT_FALSE(status.showsOn(2)) << c.label;
        // The icon has to flip back together with the picture; the expected name is taken from the
        // catalog.
        EXPECT_EQ(status.iconImage(2), SwitchCatalog::info(SwitchKind::DarkMode).statusIcons.off) << c.label;
        EXPECT_TRUE(status.button(2)->toolTip().contains(c.why)) << c.label << ": " << status.button(2)->toolTip().toStdString();
    }

    // The next click that goes through puts the caption back.
    HightActionViewController status;
    ASSERT_TRUE(settled(status));
    // The script from the last row is still in place, so this click fails and leaves the failure
    // text that the next one must remove.
    status.button(2)->click();
    ASSERT_TRUE(settled(status));
    EXPECT_TRUE(status.button(2)->toolTip().startsWith(QStringLiteral("没能切换"))) << status.button(2)->toolTip().toStdString();
    // Now every call goes through to the real tool, color-scheme writes included.
    sandbox.writeFile(QStringLiteral("bin/gsettings"), "#!/bin/sh\nexec /usr/bin/gsettings \"$@\"\n");
    status.button(2)->click();
    ASSERT_TRUE(settled(status));
    EXPECT_TRUE(status.showsOn(2));
    // Compared for equality, so no remainder of the failure text may stay behind the caption.
    EXPECT_EQ(status.button(2)->toolTip(), SwitchCatalog::info(SwitchKind::DarkMode).caption);
}

TEST_F(LinuxPanelFixture, RefusedKeepAwakeFlipsBack)
{
    const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
    const QString name = QStringLiteral("org.freedesktop.ScreenSaver");
    DBusMock saver(session, name, path, name);
    ASSERT_TRUE(saver.isRunning());
    // Inhibit takes two strings and would return a number, but the body raises an error instead.
    // The service is therefore present, which enables the button, yet refuses the request.
    saver.addMethod(path, name, QStringLiteral("Inhibit"), QStringLiteral("ss"), QStringLiteral("u"),
                    QStringLiteral("raise dbus.exceptions.DBusException('not now', name='org.freedesktop.DBus.Error.AccessDenied')"));
    HightActionVC main;
    ASSERT_TRUE(settled(main));
    ASSERT_TRUE(main.button(5)->isEnabled());
    main.button(5)->click();
    EXPECT_EQ(main.buttonImage(5), QStringLiteral("Active")) << "flips at once";
    ASSERT_TRUE(settled(main));
    EXPECT_EQ(main.buttonImage(5), QStringLiteral("Disabled"));
    // The flag has to be cleared along with the picture; if it stayed set, the next grid would
    // start out showing a hold that was never granted.
    EXPECT_FALSE(KeepAwake::isOn(SwitchPanel::Main));
    EXPECT_TRUE(main.button(5)->toolTip().startsWith(QStringLiteral("没能切换"))) << main.button(5)->toolTip().toStdString();
}

TEST_F(LinuxPanelFixture, RefusedBluetoothPowerEnablesTheButtonAgain)
{
    DBusMock bluez(system, QStringLiteral("bluez5"));
    ASSERT_TRUE(bluez.isRunning());
    const auto bluezMock = [&](const QString& method, const QVariantList& arguments) {
        return bluez.call(QStringLiteral("/"), QStringLiteral("org.bluez.Mock"), method, arguments);
    };
    // The mock starts without an adapter, so one is added before the grid is built and probes for
    // it.
    bluezMock(QStringLiteral("AddAdapter"), {QStringLiteral("hci0"), QStringLiteral("zelvorn-test")});
    HightActionVC main;
    ASSERT_TRUE(settled(main));
    ASSERT_TRUE(main.button(10)->isEnabled());
    EXPECT_TRUE(main.button(9)->isEnabled());

    // The controller refuses the change (the way an rfkill block answers),
    // so no power notification will come.
    const QString adapter = QStringLiteral("/org/bluez/hci0");
    // Adds a method whose body deletes the Powered property from the mock adapter, so that a later
    // attempt to set it is answered with an error.
    bluez.addMethod(adapter, QStringLiteral("org.zelvorn.Test"), QStringLiteral("Block"), QString(), QString(),
                    QStringLiteral("del self.props['org.bluez.Adapter1']['Powered']"));
    // Runs that method. The call blocks until the reply is in, so the property is gone before the
    // click.
    system.connection().call(QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), adapter, QStringLiteral("org.zelvorn.Test"), QStringLiteral("Block")));
    main.button(10)->click();
    // Unlike the other switches, this one is locked while the request is open, so it can't be
    // clicked twice.
    EXPECT_FALSE(main.button(10)->isEnabled()) << "waits for the controller";
    ASSERT_TRUE(settled(main));
    // The refusal itself must unlock the button; waiting for a power notification would leave it
    // greyed out.
    EXPECT_TRUE(main.button(10)->isEnabled());
    EXPECT_TRUE(main.button(10)->toolTip().startsWith(QStringLiteral("没能切换"))) << main.button(10)->toolTip().toStdString();
}

TEST(SwitchCatalogTest, UnknownButtonNumbersAreNoSwitch)
{
    // 0 and 11 lie just outside the numbers 1 to 10 used by the grids. Callers have to check for
    // the null result.
    for (int number : {0, 11, -1})
        EXPECT_EQ(SwitchCatalog::byButton(number), nullptr) << number;
    // Compares addresses, so the lookup must return the catalog's own entry and not a copy. Two
    // entries with the same button number would fail as well, since the lookup can return just one
    // of them.
    for (const SwitchInfo& info : SwitchCatalog::all())
        EXPECT_EQ(SwitchCatalog::byButton(info.button), &info);
}

} // namespace

// The Linux profile against real gsettings on a key file, the bundle's own
// scripts and tools, and screen-saver services mocked on a private bus.
#include "platform/Platform.h"
#include "platform/SwitchBackend.h"
#include "base/settings/SettingsStore.h"
#include "support/DBusMock.h"
#include "support/FakeShell.h"
#include "support/Fixtures.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/DesktopSettings.h"
#include "switches/KeepAwake.h"
#include "switches/SwitchEngine.h"

#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kNotifications = QStringLiteral("org.gnome.desktop.notifications");
const QString kBackground = QStringLiteral("org.gnome.desktop.background");
// GTK 4 and GTK 3 keep the hidden-files choice under the same key, show-hidden, in two separate
// schemas.
const QString kGtk4 = QStringLiteral("org.gtk.gtk4.Settings.FileChooser");
const QString kGtk3 = QStringLiteral("org.gtk.Settings.FileChooser");
const QString kDock = QStringLiteral("org.gnome.shell.extensions.dash-to-dock");
const QString kColor = QStringLiteral("org.gnome.settings-daemon.plugins.color");
const QString kMate = QStringLiteral("org.mate.background");
const QString kNemo = QStringLiteral("org.nemo.desktop");

const QString kSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
// Serves as both the bus name and the interface name when the service is mocked.
const QString kSaverName = QStringLiteral("org.freedesktop.ScreenSaver");

// Gives each test its own gsettings store with the default set of schemas. It starts no session
// bus; tests that need a shell or a D-Bus service create one themselves.
class LinuxSwitchesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(DesktopSettings::use(sandbox)); }
    Sandbox sandbox;
};

// For each row, stores a value, checks how the switch reads it, toggles, and checks both the raw
// key and a fresh read. In the first row 'default' reads as off, the toggle writes 'prefer-dark',
// and the next read is on.
TEST_F(LinuxSwitchesTest, ToggleChangesTheSettingAndTheNextProbeSeesIt)
{
    struct Case {
        SwitchKind kind;
        QString schema;
        QString key;
        QString before;
        // What the switch reads before the toggle, which is not always the key's own value:
        // show-banners true means Do Not Disturb is off.
        bool on;
        QString after;
    };
    // Values are in the text form gsettings prints, so strings carry their own single quotes. The
    // prefer-light row shows that anything but prefer-dark counts as light, yet switching dark
    // mode off again writes 'default'.
    const Case cases[] = {
        {SwitchKind::DarkMode, kInterface, QStringLiteral("color-scheme"), QStringLiteral("'default'"), false, QStringLiteral("'prefer-dark'")},
        {SwitchKind::DarkMode, kInterface, QStringLiteral("color-scheme"), QStringLiteral("'prefer-dark'"), true, QStringLiteral("'default'")},
        {SwitchKind::DarkMode, kInterface, QStringLiteral("color-scheme"), QStringLiteral("'prefer-light'"), false, QStringLiteral("'prefer-dark'")},
        {SwitchKind::HiddenFiles, kGtk4, QStringLiteral("show-hidden"), QStringLiteral("false"), false, QStringLiteral("true")},
        {SwitchKind::HiddenFiles, kGtk4, QStringLiteral("show-hidden"), QStringLiteral("true"), true, QStringLiteral("false")},
        {SwitchKind::DoNotDisturb, kNotifications, QStringLiteral("show-banners"), QStringLiteral("true"), false, QStringLiteral("false")},
        {SwitchKind::DoNotDisturb, kNotifications, QStringLiteral("show-banners"), QStringLiteral("false"), true, QStringLiteral("true")},
    };
    // The switches choose their mechanism by the desktop named here; dark mode and Do Not Disturb
    // use these keys on GNOME.
    sandbox.setEnv("XDG_CURRENT_DESKTOP", QStringLiteral("ubuntu:GNOME"));
    for (const Case& c : cases) {
        const std::string label = (c.schema + QLatin1Char(' ') + c.key + QStringLiteral(" = ") + c.before).toStdString();
        ASSERT_TRUE(DesktopSettings::set(c.schema, c.key, c.before)) << label;
        EXPECT_TRUE(SwitchEngine::isAvailable(c.kind)) << label;
        const SwitchState before = SwitchEngine::read(c.kind);
        EXPECT_TRUE(before.available) << label;
        EXPECT_EQ(before.on, c.on) << label;

        EXPECT_TRUE(SwitchEngine::toggle(c.kind).ok()) << label;
        EXPECT_EQ(DesktopSettings::get(c.schema, c.key), c.after) << label;
        // Read afresh rather than taken from the toggle's result, so the new state has to come
        // from the stored setting.
        EXPECT_EQ(SwitchEngine::read(c.kind).on, !c.on) << label;
    }
}

// Reads four switches in one call and compares each slot with a single read of the same kind. Two
// are on and one is known to be off, so answers that landed in the wrong slots would show.
TEST_F(LinuxSwitchesTest, ProbesSideBySideAnswerInTheOrderAsked)
{
    DesktopSettings::set(kInterface, QStringLiteral("color-scheme"), QStringLiteral("'prefer-dark'"));
    DesktopSettings::set(kColor, QStringLiteral("night-light-enabled"), QStringLiteral("true"));
    const QList<SwitchKind> kinds{SwitchKind::DarkMode, SwitchKind::DoNotDisturb, SwitchKind::NightShift, SwitchKind::HiddenFiles};
    const QList<SwitchState> states = SwitchEngine::readAll(kinds);
    ASSERT_EQ(states.size(), kinds.size());
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const SwitchState one = SwitchEngine::read(kinds[i]);
        EXPECT_EQ(states[i].available, one.available) << i;
        EXPECT_EQ(states[i].on, one.on) << i;
    }
    // Dark mode and night light were set above; Do Not Disturb was left at its default, which is
    // off.
    EXPECT_TRUE(states[0].on);
    EXPECT_FALSE(states[1].on);
    EXPECT_TRUE(states[2].on);
}

// Reading and writing follow different rules: the read takes GTK 4's value when its schema exists
// and GTK 3's otherwise, while the toggle writes one new value to every chooser schema installed.
TEST_F(LinuxSwitchesTest, HiddenFilesReadTheFirstChooserPresentAndWriteBoth)
{
    struct Case {
        const char* label;
        QStringList schemas;
        // A null value means the schema is not installed in this case and must not be set.
        QString gtk4;
        QString gtk3;
        bool on;
    };
    const Case cases[] = {
        {"GTK 4 only", {kGtk4}, QStringLiteral("true"), QString(), true},
        {"GTK 3 only", {kGtk3}, QString(), QStringLiteral("true"), true},
        {"both disagree: GTK 4 wins", {kGtk4, kGtk3}, QStringLiteral("false"), QStringLiteral("true"), false},
    };
    for (const Case& c : cases) {
        // Each case needs another set of schemas, so it gets a sandbox of its own, which puts the
        // outer environment back when the loop body ends.
        Sandbox inner;
        ASSERT_TRUE(DesktopSettings::use(inner, c.schemas));
        if (!c.gtk4.isNull())
            DesktopSettings::set(kGtk4, QStringLiteral("show-hidden"), c.gtk4);
        if (!c.gtk3.isNull())
            DesktopSettings::set(kGtk3, QStringLiteral("show-hidden"), c.gtk3);
        EXPECT_EQ(SwitchEngine::getShowAllFiles(), c.on) << c.label;
        SwitchEngine::hiddenHiddenFiles();
        // The opposite of what was read, for both schemas. When GTK 4 says false and GTK 3 says
        // true, the read is false, so both end up true and agree again.
        const QString written = c.on ? QStringLiteral("false") : QStringLiteral("true");
        for (const QString& schema : c.schemas)
            EXPECT_EQ(DesktopSettings::get(schema, QStringLiteral("show-hidden")), written) << c.label << ' ' << schema.toStdString();
    }
}

// MATE keeps the icons behind a boolean and Cinnamon behind a layout string in Nemo's schema. Each
// case hides the icons and shows them again, checking that the value goes to the key of the
// running desktop.
TEST_F(LinuxSwitchesTest, DesktopIconsUseTheRunningDesktopsMechanism)
{
    struct Case {
        const char* label;
        const char* desktop;
        QString schema;
        QString key;
        QString shown;
        QString hidden;
    };
    const Case cases[] = {
        {"MATE", "MATE", kMate, QStringLiteral("show-desktop-icons"), QStringLiteral("true"), QStringLiteral("false")},
        {"Cinnamon", "X-Cinnamon", kNemo, QStringLiteral("desktop-layout"), QStringLiteral("'true::false'"), QStringLiteral("'false::false'")},
    };
    for (const Case& c : cases) {
        sandbox.setEnv("XDG_CURRENT_DESKTOP", QString::fromLatin1(c.desktop));
        // Despite its name this answers true while the icons are hidden, so it starts out false.
        // hiddenDesktopIcon likewise flips the state rather than only hiding.
        EXPECT_FALSE(SwitchEngine::getShowDesktopIcon()) << c.label;
        SwitchEngine::hiddenDesktopIcon();
        EXPECT_EQ(DesktopSettings::get(c.schema, c.key), c.hidden) << c.label;
        EXPECT_TRUE(SwitchEngine::getShowDesktopIcon()) << c.label;
        SwitchEngine::hiddenDesktopIcon();
        EXPECT_EQ(DesktopSettings::get(c.schema, c.key), c.shown) << c.label;
    }
    EXPECT_EQ(DesktopSettings::get(kBackground, QStringLiteral("show-desktop-icons")), QStringLiteral("true")) << "the old key is left alone";
}

const QString kDing = QStringLiteral("ding@rastersoft.com");
const QString kDashToDock = QStringLiteral("dash-to-dock@micxgx.gmail.com");

// GNOME draws desktop icons and a dock only through extensions of the
// running shell: a schema that is merely installed changes nothing.
TEST(GnomeExtensionSwitchesTest, OfferedOnlyWhereTheRunningShellUsesThem)
{
    // One combination of running shell, installed extensions and dock schema, with what the
    // switches should offer for it.
    struct Case {
        const char* label;
        bool shell;
        // Three states: empty when the extension is not installed, false when it is installed but
        // switched off, true when it runs.
        std::optional<bool> ding;  // installed, and whether it runs
        std::optional<bool> dock;
        bool dockSchema;
        bool icons;
        // Expected reading of the icons switch, where on means hidden. It is true only for the
        // extension that is installed but switched off.
        bool iconsHidden;
        bool dockOffered;
    };
    // The two extensions are treated differently. A switched-off icons extension still makes its
    // switch available, because switching it on is how the icons come back; a switched-off dock
    // does not, because a dock that is not running ignores its setting.
    const Case cases[] = {
        {"no shell", false, true, true, true, false, false, false},
        {"a shell without the extensions (the old icons key is read by nobody)", true, {}, {}, true, false, false, false},
        {"icons extension running", true, true, {}, true, true, false, false},
        {"icons extension switched off: switching it on shows the icons", true, false, {}, true, true, true, false},
        {"dock running", true, {}, true, true, false, false, true},
        {"dock installed but switched off", true, {}, false, true, false, false, false},
        {"dock running without its schema", true, {}, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        Sandbox sandbox;
        QStringList schemas = DesktopSettings::kAllSchemas;
        if (!c.dockSchema)
            schemas.removeAll(kDock);
        ASSERT_TRUE(DesktopSettings::use(sandbox, schemas)) << c.label;
        // The bus is there even without a shell, so the first row tests a missing shell and not a
        // missing bus.
        PrivateBus session(sandbox, PrivateBus::Kind::Session);
        std::unique_ptr<FakeShell> shell;
        if (c.shell) {
            shell = std::make_unique<FakeShell>(session);
            ASSERT_TRUE(shell->isRunning()) << c.label;
            if (c.ding)
                shell->add(kDing, *c.ding);
            if (c.dock)
                shell->add(kDashToDock, *c.dock);
        }
        EXPECT_EQ(SwitchEngine::isAvailable(SwitchKind::DesktopIcons), c.icons) << c.label;
        const SwitchState icons = SwitchEngine::read(SwitchKind::DesktopIcons);
        EXPECT_EQ(icons.available, c.icons) << c.label;
        EXPECT_EQ(icons.on, c.iconsHidden) << c.label;
        EXPECT_EQ(SwitchEngine::isAvailable(SwitchKind::DockAutohide), c.dockOffered) << c.label;
        EXPECT_EQ(SwitchEngine::read(SwitchKind::DockAutohide).available, c.dockOffered) << c.label;
        // A switch that is not offered must also refuse when it is called directly.
        if (!c.icons) {
            EXPECT_FALSE(SwitchEngine::hiddenDesktopIcon().ok()) << c.label;
        }
        if (!c.dockOffered) {
            EXPECT_FALSE(SwitchEngine::setDockHide(true).ok()) << c.label;
        }
        EXPECT_EQ(DesktopSettings::get(kBackground, QStringLiteral("show-desktop-icons")), QStringLiteral("true")) << c.label;
        // Refused calls must leave the dock's key at its default of true. With the schema removed
        // there is nothing to read, and the answer is an empty string.
        EXPECT_EQ(DesktopSettings::get(kDock, QStringLiteral("dock-fixed")), c.dockSchema ? QStringLiteral("true") : QString()) << c.label;
    }
}

// Hides and shows the icons through the shell and checks the exact requests it received, then has
// the shell refuse and checks that its reason reaches the caller and the state stays as it was.
TEST(GnomeExtensionSwitchesTest, DesktopIconsSwitchTheIconsExtensionInTheShell)
{
    Sandbox sandbox;
    ASSERT_TRUE(DesktopSettings::use(sandbox));
    PrivateBus session(sandbox, PrivateBus::Kind::Session);
    FakeShell shell(session);
    ASSERT_TRUE(shell.isRunning());
    // Starts enabled, so the icons are visible and the first call has to disable the extension.
    shell.add(kDing, true);

    EXPECT_TRUE(SwitchEngine::hiddenDesktopIcon().ok());
    EXPECT_TRUE(SwitchEngine::getShowDesktopIcon());
    EXPECT_TRUE(SwitchEngine::toggle(SwitchKind::DesktopIcons).ok());
    EXPECT_FALSE(SwitchEngine::getShowDesktopIcon());
    // Exactly one request for each click, in this order; a repeated or extra request would fail
    // the comparison.
    EXPECT_EQ(shell.requests(), (QStringList{QStringLiteral("DisableExtension ") + kDing, QStringLiteral("EnableExtension ") + kDing}));

    // The shell's own words for a refusal.
    shell.refuse(kDing, QStringLiteral("Extension is not compatible with the current GNOME version"));
    const Result refused = SwitchEngine::hiddenDesktopIcon();
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.describe().contains(QStringLiteral("not compatible"))) << refused.describe().toStdString();
    // The refused request changed nothing, so the icons still count as shown.
    EXPECT_FALSE(SwitchEngine::getShowDesktopIcon());
    EXPECT_EQ(DesktopSettings::get(kBackground, QStringLiteral("show-desktop-icons")), QStringLiteral("true")) << "the old key is left alone";
}

// With no schemas installed and nothing on the session bus, no mechanism is left. The switches
// must say they are unavailable, and toggling them anyway must fail with a message instead of
// passing quietly.
TEST_F(LinuxSwitchesTest, MissingMechanismsMakeSwitchesUnavailableAndTogglesReportIt)
{
    // Replaces the fixture's environment, whose schemas would otherwise make several switches
    // available.
    Sandbox bare;
    ASSERT_TRUE(DesktopSettings::use(bare, {}));
    PrivateBus session(bare, PrivateBus::Kind::Session);
    for (SwitchKind kind : {SwitchKind::DesktopIcons, SwitchKind::DarkMode, SwitchKind::HiddenFiles, SwitchKind::DoNotDisturb,
                            SwitchKind::NightShift, SwitchKind::DockAutohide, SwitchKind::KeepAwake}) {
        EXPECT_FALSE(SwitchEngine::isAvailable(kind)) << int(kind);
        EXPECT_FALSE(SwitchEngine::read(kind).available) << int(kind);
    }
    LogCapture log;
    // Not quite the list above: ScreenSaver takes the place of KeepAwake, which is still seven
    // kinds and hence the seven log messages expected below.
    for (SwitchKind kind : {SwitchKind::DesktopIcons, SwitchKind::DarkMode, SwitchKind::HiddenFiles, SwitchKind::DoNotDisturb,
                            SwitchKind::NightShift, SwitchKind::DockAutohide, SwitchKind::ScreenSaver}) {
        const Result outcome = SwitchEngine::toggle(kind);
        EXPECT_FALSE(outcome.ok()) << int(kind);
        EXPECT_FALSE(outcome.message().isEmpty()) << int(kind);
    }
    EXPECT_GE(log.messages().size(), 7) << "every refusal is logged";
    // The plain getters cannot say unavailable, so a state that cannot be read comes back as
    // false.
    EXPECT_FALSE(SwitchEngine::getShowDesktopIcon());
    EXPECT_FALSE(SwitchEngine::getDarkMode());
    EXPECT_FALSE(SwitchEngine::getDockHide());
}

// Two clicks in a row, with the switch, the desktop's key and the openNight record compared after
// each, so the three cannot drift apart.
TEST_F(LinuxSwitchesTest, NightShiftTwiceSwitchesNightLightOnThenOff)
{
    // Puts the bundled settings in place before the night-shift code reads and writes openNight in
    // the store.
    SettingsStore::seedFromBundle();
    const QString key = QStringLiteral("night-light-enabled");
    EXPECT_TRUE(SwitchEngine::setNightLight().ok());
    EXPECT_TRUE(SwitchEngine::read(SwitchKind::NightShift).on);
    EXPECT_EQ(DesktopSettings::get(kColor, key), QStringLiteral("true"));
    EXPECT_TRUE(SettingsStore::boolValue(SettingsStore::value(QStringLiteral("openNight"))));

    EXPECT_TRUE(SwitchEngine::setNightLight().ok());
    EXPECT_FALSE(SwitchEngine::read(SwitchKind::NightShift).on);
    EXPECT_FALSE(SettingsStore::boolValue(SettingsStore::value(QStringLiteral("openNight"))));
    EXPECT_EQ(DesktopSettings::get(kColor, key), QStringLiteral("false"));
}

// Here the desktop's key and the openNight record disagree at first. If the click went by the
// record it would switch night light on again; going by the desktop it switches it off.
TEST_F(LinuxSwitchesTest, NightShiftFollowsTheDesktopNotTheRecord)
{
    SettingsStore::seedFromBundle();
    const QString key = QStringLiteral("night-light-enabled");
    // Switched on from the desktop's own settings.
    ASSERT_TRUE(DesktopSettings::set(kColor, key, QStringLiteral("true")));
    EXPECT_TRUE(SwitchEngine::read(SwitchKind::NightShift).on);
    // So the click switches it off, and the record follows.
    EXPECT_TRUE(SwitchEngine::setNightLight().ok());
    EXPECT_EQ(DesktopSettings::get(kColor, key), QStringLiteral("false"));
    EXPECT_FALSE(SettingsStore::boolValue(SettingsStore::value(QStringLiteral("openNight"))));
}

// Puts a gsettings first on PATH that refuses to write one key, the way a
// locked-down key answers, and passes everything else to the real tool.
void refuseWrites(Sandbox& sandbox, const QString& schema, const QString& key)
{
    // The pattern is matched against all arguments joined by spaces, and the space after the key
    // keeps longer key names from matching. Setting the chosen key gives the message and exit
    // status 1; reads and writes to other keys go on to the real tool by its absolute path, so the
    // script cannot call itself.
    const QString script = QStringLiteral(
                               "#!/bin/sh\n"
                               "case \"$*\" in *\"set %1 %2 \"*) echo \"The key is not writable\" >&2; exit 1 ;; esac\n"
                               "exec /usr/bin/gsettings \"$@\"\n")
                               .arg(schema, key);
    const QString path = sandbox.writeFile(QStringLiteral("bin/gsettings"), script.toUtf8());
    // The file has to be executable, or the lookup on PATH would pass over it and find the real
    // tool.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Blocks one key at a time and checks that the failure comes back with the tool's own message and
// exit status, and that the stored value did not move.
TEST_F(LinuxSwitchesTest, RefusedWritesAreReportedWithTheToolsReason)
{
    SettingsStore::seedFromBundle();
    // The dock switch is offered only while a shell runs the dock extension, so both are needed to
    // get as far as the refused write.
    PrivateBus session(sandbox, PrivateBus::Kind::Session);
    FakeShell shell(session);
    ASSERT_TRUE(shell.isRunning());
    shell.add(kDashToDock, true);
    struct Case {
        SwitchKind kind;
        QString schema;
        QString key;
        QString before;
    };
    const Case cases[] = {
        // Through the bundle's own script and tool: their exit status counts.
        {SwitchKind::DarkMode, kInterface, QStringLiteral("color-scheme"), QStringLiteral("'default'")},
        {SwitchKind::NightShift, kColor, QStringLiteral("night-light-enabled"), QStringLiteral("false")},
        {SwitchKind::DoNotDisturb, kNotifications, QStringLiteral("show-banners"), QStringLiteral("true")},
        {SwitchKind::DockAutohide, kDock, QStringLiteral("dock-fixed"), QStringLiteral("true")},
    };
    for (const Case& c : cases) {
        const std::string label = (c.schema + QLatin1Char(' ') + c.key).toStdString();
        // The starting value goes in before this key is blocked. The script left by the previous
        // round blocks only that round's key, and refuseWrites then replaces it.
        ASSERT_TRUE(DesktopSettings::set(c.schema, c.key, c.before)) << label;
        refuseWrites(sandbox, c.schema, c.key);
        const Result outcome = SwitchEngine::toggle(c.kind);
        EXPECT_FALSE(outcome.ok()) << label;
        EXPECT_TRUE(outcome.describe().contains(QLatin1String("not writable"))) << label << ' ' << outcome.describe().toStdString();
        EXPECT_EQ(outcome.exitStatus(), 1) << label;
        EXPECT_EQ(DesktopSettings::get(c.schema, c.key), c.before) << label;
    }
    EXPECT_FALSE(SettingsStore::boolValue(SettingsStore::value(QStringLiteral("openNight")))) << "a refused night shift is not recorded as on";
}

// Installed schemas alone must not make a switch available: writing GNOME's keys under another
// desktop would change nothing the user can see. Hidden files is the exception, as GTK programs
// read that key on any desktop.
TEST_F(LinuxSwitchesTest, OnlyTheRunningDesktopsMechanismsAreOffered)
{
    // Every GNOME schema is installed, but the session is another desktop's.
    const char* desktops[] = {"KDE", "XFCE", ""};
    for (const char* desktop : desktops) {
        sandbox.setEnv("XDG_CURRENT_DESKTOP", QString::fromLatin1(desktop));
        for (SwitchKind kind : {SwitchKind::DesktopIcons, SwitchKind::DarkMode, SwitchKind::DoNotDisturb, SwitchKind::NightShift,
                                SwitchKind::DockAutohide}) {
            EXPECT_FALSE(SwitchEngine::isAvailable(kind)) << desktop << ' ' << int(kind);
            EXPECT_FALSE(SwitchEngine::read(kind).available) << desktop << ' ' << int(kind);
        }
        // The toolkit's file-chooser setting is read by GTK programs anywhere.
        EXPECT_TRUE(SwitchEngine::isAvailable(SwitchKind::HiddenFiles)) << desktop;
        EXPECT_FALSE(SwitchEngine::hiddenDesktopIcon().ok()) << desktop;
    }
    EXPECT_EQ(DesktopSettings::get(kBackground, QStringLiteral("show-desktop-icons")), QStringLiteral("true")) << "GNOME's key is left alone";
    EXPECT_EQ(DesktopSettings::get(kInterface, QStringLiteral("color-scheme")), QStringLiteral("'default'"));
}

// On Plasma dark mode goes through the colour-scheme tool and Do Not Disturb through the
// notification server. Each is switched and read back, and GNOME's matching keys must stay
// untouched.
TEST_F(LinuxSwitchesTest, KdeColourSchemeAndNotificationInhibition)
{
    sandbox.setEnv("XDG_CURRENT_DESKTOP", QStringLiteral("KDE"));
    PrivateBus session(sandbox, PrivateBus::Kind::Session);
    sandbox.useStandins({QStringLiteral("plasma-apply-colorscheme")});
    const QStringList list{QStringLiteral("--list-schemes")};
    // This answer belongs to the --list-schemes call only. The scheme marked as current is the
    // dark one, so the switch reads on.
    sandbox.answer(QStringLiteral("plasma-apply-colorscheme"), list,
                   "You have the following color schemes on your system:\n * BreezeClassic\n * BreezeDark (current color scheme)\n * BreezeLight\n");
    EXPECT_TRUE(SwitchEngine::isAvailable(SwitchKind::DarkMode));
    EXPECT_TRUE(SwitchEngine::read(SwitchKind::DarkMode).on);
    EXPECT_TRUE(SwitchEngine::updateDarkMode().ok());
    // Leaving BreezeDark picks its light partner BreezeLight, not BreezeClassic, which comes first
    // in the list.
    EXPECT_EQ(sandbox.callsOf(QStringLiteral("plasma-apply-colorscheme")).last(), QStringList{QStringLiteral("BreezeLight")});
    EXPECT_EQ(DesktopSettings::get(kInterface, QStringLiteral("color-scheme")), QStringLiteral("'default'")) << "GNOME's key is left alone";

    sandbox.answer(QStringLiteral("plasma-apply-colorscheme"), list, " * BreezeDark\n * BreezeLight (current color scheme)\n");
    EXPECT_FALSE(SwitchEngine::read(SwitchKind::DarkMode).on);

    // Plasma's notification server: do not disturb is an inhibition.
    EXPECT_FALSE(SwitchEngine::isAvailable(SwitchKind::DoNotDisturb)) << "no notification server yet";
    const QString path = QStringLiteral("/org/freedesktop/Notifications");
    const QString name = QStringLiteral("org.freedesktop.Notifications");
    DBusMock notifications(session, name, path, name);
    ASSERT_TRUE(notifications.isRunning());
    // The property has to exist before the switch is probed, since its value is what tells whether
    // Do Not Disturb is on.
    notifications.mockCall(path, QStringLiteral("AddProperty"), {name, QStringLiteral("Inhibited"), QVariant::fromValue(QDBusVariant(false))});
    // Stands in for the server's side: taking an inhibition sets Inhibited and hands out the
    // cookie 42, which the code must give back later.
    notifications.addMethod(path, name, QStringLiteral("Inhibit"), QStringLiteral("ssa{sv}"), QStringLiteral("u"),
                            QStringLiteral("self.Set('%1', 'Inhibited', dbus.Boolean(True)); ret = 42").arg(name));
    notifications.addMethod(path, name, QStringLiteral("UnInhibit"), QStringLiteral("u"), QString(),
                            QStringLiteral("self.Set('%1', 'Inhibited', dbus.Boolean(False))").arg(name));
    EXPECT_TRUE(SwitchEngine::isAvailable(SwitchKind::DoNotDisturb));
    EXPECT_FALSE(SwitchEngine::read(SwitchKind::DoNotDisturb).on);
    // The same call switches both ways. The first finds no inhibition and takes one; the second
    // releases it.
    EXPECT_TRUE(SwitchEngine::setDoNotDisturb().ok());
    EXPECT_TRUE(SwitchEngine::read(SwitchKind::DoNotDisturb).on);
    EXPECT_TRUE(SwitchEngine::setDoNotDisturb().ok());
    EXPECT_FALSE(SwitchEngine::read(SwitchKind::DoNotDisturb).on);
    QStringList methods;
    for (const DBusMock::Call& call : notifications.calls(path)) {
        // The shortened word matches both Inhibit and UnInhibit, whose capitals differ, and keeps
        // other recorded calls out.
        if (call.method.contains(QLatin1String("nhibit")))
            methods << call.method + QLatin1Char(' ') + call.arguments.value(0).toString();
    }
    // The first argument is the application's name when inhibiting and the cookie when releasing,
    // so 42 shows that the very hold that was taken is given back.
    EXPECT_EQ(methods, (QStringList{QStringLiteral("Inhibit zelvorn"), QStringLiteral("UnInhibit 42")}));
    EXPECT_EQ(DesktopSettings::get(kNotifications, QStringLiteral("show-banners")), QStringLiteral("true")) << "GNOME's key is left alone";
}

// A dock may use the system-wide schema or bring its own in its extension folder, per user or for
// the whole system. The switch has to find the one that belongs to the running dock, so the value
// is read back from that same place.
TEST(GnomeExtensionSwitchesTest, TheDockSwitchWritesTheSchemaOfTheDockThatRuns)
{
    struct Case {
        const char* label;
        QString uuid;
        // Where the dock ships its own schema; null for the installed one.
        QString folder;
    };
    const Case cases[] = {
        {"installed schema", QStringLiteral("ubuntu-dock@ubuntu.com"), QString()},
        {"per user", kDashToDock, QStringLiteral("data/gnome-shell/extensions/dash-to-dock@micxgx.gmail.com/schemas")},
        {"system", QStringLiteral("ubuntu-dock@ubuntu.com"), QStringLiteral("system-data/gnome-shell/extensions/ubuntu-dock@ubuntu.com/schemas")},
    };
    for (const Case& c : cases) {
        Sandbox sandbox;
        // When the dock ships its own schema the shared copy is taken away, so the switch can work
        // only by finding the folder.
        QStringList schemas = DesktopSettings::kAllSchemas;
        if (!c.folder.isNull())
            schemas.removeAll(kDock);
        ASSERT_TRUE(DesktopSettings::use(sandbox, schemas));
        // Moves the system-wide data folders into the sandbox, where the last case puts its
        // extension.
        sandbox.setEnv("XDG_DATA_DIRS", sandbox.path(QStringLiteral("system-data")));
        QStringList schemaDir;
        if (!c.folder.isNull()) {
            const QString dir = sandbox.path(c.folder);
            QDir().mkpath(dir);
            ASSERT_TRUE(QFile::copy(fixturePath(QStringLiteral("schemas/") + kDock + QStringLiteral(".gschema.xml")),
                                    dir + QLatin1Char('/') + kDock + QStringLiteral(".gschema.xml")));
            QProcess compile;
            // gsettings reads the compiled form of a schema folder, not the XML, so the copied
            // file has to be compiled first.
            compile.start(QStringLiteral("glib-compile-schemas"), {dir});
            ASSERT_TRUE(compile.waitForFinished(30'000) && compile.exitCode() == 0) << c.label;
            // Stays empty for the installed schema, so the gsettings call at the end then uses the
            // normal lookup.
            schemaDir = {QStringLiteral("--schemadir"), dir};
        }
        PrivateBus session(sandbox, PrivateBus::Kind::Session);
        FakeShell shell(session);
        ASSERT_TRUE(shell.isRunning());
        shell.add(c.uuid, true);

        EXPECT_TRUE(SwitchEngine::isAvailable(SwitchKind::DockAutohide)) << c.label;
        const SwitchState before = SwitchEngine::read(SwitchKind::DockAutohide);
        EXPECT_TRUE(before.available) << c.label;
        EXPECT_FALSE(before.on) << c.label << ": fixed by default";
        EXPECT_TRUE(SwitchEngine::toggle(SwitchKind::DockAutohide).ok()) << c.label;
        EXPECT_TRUE(SwitchEngine::read(SwitchKind::DockAutohide).on) << c.label;
        QProcess get;
        // Asks the real tool directly, so that the check does not lean on the lookup it is
        // testing.
        get.start(QStringLiteral("gsettings"), schemaDir + QStringList{QStringLiteral("get"), kDock, QStringLiteral("dock-fixed")});
        get.waitForFinished(10'000);
        // The key has the opposite sense to the switch: hiding the dock automatically means it is
        // no longer fixed.
        EXPECT_EQ(QString::fromUtf8(get.readAllStandardOutput()).trimmed(), QStringLiteral("false")) << c.label;
    }
}

// Starts the screen saver with fewer services each time and checks that only the preferred one is
// used: GNOME's first, then the freedesktop one, and the command-line tool when neither is on the
// bus.
TEST_F(LinuxSwitchesTest, ScreenSaverPrefersGnomeThenFreedesktopThenXdgScreensaver)
{
    struct Case {
        const char* label;
        bool gnome;
        bool freedesktop;
    };
    const Case cases[] = {{"GNOME and KDE services", true, true}, {"KDE service only", false, true}, {"no service", false, false}};
    for (const Case& c : cases) {
        Sandbox inner;
        // Present in every case, so the tool staying unused shows a choice and not a missing
        // program.
        inner.useStandins({QStringLiteral("xdg-screensaver")});
        PrivateBus session(inner, PrivateBus::Kind::Session);
        std::unique_ptr<DBusMock> gnome;
        std::unique_ptr<DBusMock> freedesktop;
        if (c.gnome) {
            gnome = std::make_unique<DBusMock>(session, QStringLiteral("gnome_screensaver"));
            ASSERT_TRUE(gnome->isRunning());
        }
        if (c.freedesktop) {
            freedesktop = std::make_unique<DBusMock>(session, kSaverName, kSaverPath, kSaverName);
            ASSERT_TRUE(freedesktop->isRunning());
            // SetActive answers with a boolean, and this generic mock has no such method until it
            // is added.
            freedesktop->addMethod(kSaverPath, kSaverName, QStringLiteral("SetActive"), QStringLiteral("b"), QStringLiteral("b"),
                                   QStringLiteral("ret = True"));
        }
        EXPECT_TRUE(SwitchEngine::isAvailable(SwitchKind::ScreenSaver)) << c.label;
        EXPECT_TRUE(SwitchEngine::openScreen().ok()) << c.label;
        QList<DBusMock::Call> gnomeCalls;
        if (gnome)
            gnomeCalls = gnome->calls(QStringLiteral("/org/gnome/ScreenSaver"));
        QList<DBusMock::Call> freedesktopCalls;
        if (freedesktop)
            freedesktopCalls = freedesktop->calls(kSaverPath);
        // The service expected to be called in this case; it must have received one
        // SetActive(true).
        const QList<DBusMock::Call>& used = c.gnome ? gnomeCalls : freedesktopCalls;
        if (c.gnome || c.freedesktop) {
            ASSERT_EQ(used.size(), 1) << c.label;
            EXPECT_EQ(used[0].method, QStringLiteral("SetActive")) << c.label;
            EXPECT_EQ(used[0].arguments, QVariantList{true}) << c.label;
            // With both services running, the freedesktop one must not have been called as well.
            EXPECT_TRUE(freedesktopCalls.isEmpty() || !c.gnome) << c.label;
            EXPECT_TRUE(inner.callsOf(QStringLiteral("xdg-screensaver")).isEmpty()) << c.label;
        } else {
            EXPECT_EQ(inner.callsOf(QStringLiteral("xdg-screensaver")), QList<QStringList>{{QStringLiteral("activate")}});
        }
    }

    // Nothing to start: said, not pretended.
    Sandbox none;
    PrivateBus session(none, PrivateBus::Kind::Session);
    // No xdg-screensaver either, least of all the machine's own.
    none.setEnv("PATH", none.path(QStringLiteral("bin")));
    // With no service and an empty search path, all three ways are gone and the call has to fail.
    EXPECT_FALSE(SwitchEngine::openScreen().ok());
}

// Runs KeepAwake against a mocked freedesktop screen saver that hands out numbered cookies, so a
// test can tell which hold was released.
class KeepAwakeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(saver.isRunning());
        // Cookies count up from 1, the way real services hand them out.
        saver.addMethod(kSaverPath, kSaverName, QStringLiteral("Inhibit"), QStringLiteral("ss"), QStringLiteral("u"),
                        QStringLiteral("self.cookies = getattr(self, 'cookies', 0) + 1; ret = self.cookies"));
        saver.addMethod(kSaverPath, kSaverName, QStringLiteral("UnInhibit"), QStringLiteral("u"), QString(), QString());
    }

    // Turns the record into short strings such as Inhibit or UnInhibit 1. Only releases show their
    // number, because an inhibit learns its cookie from the reply. Other calls are dropped.
    QStringList calls()
    {
        QStringList result;
        for (const DBusMock::Call& call : saver.calls(kSaverPath)) {
            if (call.method == QLatin1String("UnInhibit"))
                result << QStringLiteral("UnInhibit %1").arg(call.arguments.value(0).toUInt());
            else if (call.method == QLatin1String("Inhibit"))
                result << QStringLiteral("Inhibit");
        }
        return result;
    }

    // The order matters: the bus uses the sandbox and the mock uses the bus, and they are torn
    // down the other way round.
    Sandbox sandbox;
    PrivateBus session{sandbox, PrivateBus::Kind::Session};
    DBusMock saver{session, kSaverName, kSaverPath, kSaverName};
};

// The main panel takes cookie 1 and the status panel cookie 2, and each release must name the
// right one. Sharing a single hold would let the computer sleep while one panel still says on.
TEST_F(KeepAwakeTest, EachPanelHoldsItsOwnCookie)
{
    LogCapture log;
    EXPECT_TRUE(SwitchEngine::isAvailable(SwitchKind::KeepAwake));
    KeepAwake::enablePowerSave(SwitchPanel::Main, true);
    KeepAwake::enablePowerSave(SwitchPanel::Status, true);
    // Asking again while already on must not take a second hold, whose cookie would replace the
    // first and leave that one unreleased. The two log lines and two Inhibit calls checked below
    // show that it does not.
    KeepAwake::enablePowerSave(SwitchPanel::Status, true);
    EXPECT_EQ(log.count(QStringLiteral("prevent sleep!")), 2);

    // Off in one panel leaves the other's hold in place.
    KeepAwake::enablePowerSave(SwitchPanel::Main, false);
    EXPECT_FALSE(KeepAwake::isOn(SwitchPanel::Main));
    EXPECT_TRUE(KeepAwake::isOn(SwitchPanel::Status));
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("Inhibit"), QStringLiteral("Inhibit"), QStringLiteral("UnInhibit 1")}));

    KeepAwake::enablePowerSave(SwitchPanel::Status, false);
    EXPECT_EQ(calls().last(), QStringLiteral("UnInhibit 2"));
}

// A hold that the service refuses must leave the panel off, report the failure and skip the usual
// log line, so the switch never shows a protection that is not there.
TEST_F(KeepAwakeTest, RefusedHoldTurnsTheFlagOffAndSaysSo)
{
    // Takes the place of the counting Inhibit from SetUp with one that fails.
    saver.addMethod(kSaverPath, kSaverName, QStringLiteral("Inhibit"), QStringLiteral("ss"), QStringLiteral("u"),
                    QStringLiteral("raise dbus.exceptions.DBusException('busy', name='org.freedesktop.DBus.Error.Failed')"));
    LogCapture log;
    EXPECT_FALSE(KeepAwake::enablePowerSave(SwitchPanel::Status, true).ok());
    EXPECT_FALSE(KeepAwake::isOn(SwitchPanel::Status));
    EXPECT_EQ(log.count(QStringLiteral("prevent sleep!")), 0);
    // No cookie was ever received, so switching off must not send an UnInhibit; the failed Inhibit
    // stays the only call.
    KeepAwake::enablePowerSave(SwitchPanel::Status, false);
    EXPECT_EQ(calls(), QStringList{QStringLiteral("Inhibit")}) << "nothing to release";
}

} // namespace

#include "platform/linux/LinuxSwitchBackend.h"

#include "platform/linux/Bus.h"
#include "platform/linux/GSettings.h"
#include "shell/Logging.h"
#include "shell/runner/Runner.h"

#include <QDBusMessage>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kNotifications = QStringLiteral("org.gnome.desktop.notifications");
const QString kShowBanners = QStringLiteral("show-banners");
const QString kColorPlugin = QStringLiteral("org.gnome.settings-daemon.plugins.color");
const QString kNightLight = QStringLiteral("night-light-enabled");
const QString kDashToDock = QStringLiteral("org.gnome.shell.extensions.dash-to-dock");
const QString kDockFixed = QStringLiteral("dock-fixed");
const QString kShowHidden = QStringLiteral("show-hidden");
// GTK 4 first: new applications read it, and it is the one users see in
// current file choosers.
const QStringList kFileChooserSchemas{QStringLiteral("org.gtk.gtk4.Settings.FileChooser"),
                                      QStringLiteral("org.gtk.Settings.FileChooser")};

const QString kDingUuid = QStringLiteral("ding@rastersoft.com");
const QString kMateBackground = QStringLiteral("org.mate.background");
const QString kNemoDesktop = QStringLiteral("org.nemo.desktop");
const QString kNemoLayout = QStringLiteral("desktop-layout");
const QString kLegacyBackground = QStringLiteral("org.gnome.desktop.background");
const QString kShowDesktopIcons = QStringLiteral("show-desktop-icons");
// Nemo's "primary::secondary" monitors layout; the default shows the icons
// on the primary monitor only.
const QString kNemoHidden = QStringLiteral("'false::false'");
const QString kNemoShown = QStringLiteral("'true::false'");

const QString kGnomeScreenSaver = QStringLiteral("org.gnome.ScreenSaver");
const QString kFreedesktopScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");

constexpr int kExtensionsTimeoutMs = 10'000;
constexpr int kBusTimeoutMs = 5000;

CommandResult gnomeExtensions(const QStringList& arguments)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gnome-extensions"));
    if (tool.isEmpty())
        return {};
    RunOptions options;
    options.timeoutMs = kExtensionsTimeoutMs;
    options.environment = {QStringLiteral("LC_ALL=C")};
    return RunCommand(tool, arguments, options);
}

// GNOME Shell loads extensions from these folders; looking first spares a
// round trip to the shell on desktops without the extension.
bool dingInstalled()
{
    // The user's own folder comes first in this list.
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (QFileInfo(dir + QStringLiteral("/gnome-shell/extensions/") + kDingUuid).isDir())
            return true;
    }
    return false;
}

// "Enabled: Yes" on current GNOME Shell, "State: ENABLED" or "ACTIVE" on
// older ones.
std::optional<bool> extensionEnabled(const QByteArray& info)
{
    std::optional<bool> fromState;
    for (const QByteArray& raw : info.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("Enabled:"))
            return line.mid(8).trimmed() == "Yes";
        if (line.startsWith("State:")) {
            const QByteArray state = line.mid(6).trimmed();
            fromState = state == "ENABLED" || state == "ACTIVE";
        }
    }
    return fromState;
}

// A plain call rather than the connection's interface object, since probes
// may run on worker threads.
bool nameHasOwner(const QDBusConnection& bus, const QString& name)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    call << name;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kBusTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

bool setActive(const QDBusConnection& bus, const QString& service, const QString& path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("SetActive"));
    call << true;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kBusTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qCWarning(lcSwitches).noquote() << service << "SetActive failed:" << reply.errorMessage();
        return false;
    }
    return true;
}

} // namespace

QList<LinuxSwitchBackend::IconMechanism> LinuxSwitchBackend::iconMechanisms()
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (desktops.contains(QLatin1String("mate")))
        return {IconMechanism::Mate, IconMechanism::LegacyGnome};
    if (desktops.contains(QLatin1String("x-cinnamon")) || desktops.contains(QLatin1String("cinnamon")))
        return {IconMechanism::Nemo, IconMechanism::LegacyGnome};
    if (desktops.contains(QLatin1String("gnome")) || desktops.contains(QLatin1String("unity")))
        return {IconMechanism::DesktopIconsExtension, IconMechanism::LegacyGnome};
    return {IconMechanism::DesktopIconsExtension, IconMechanism::Mate, IconMechanism::Nemo, IconMechanism::LegacyGnome};
}

bool LinuxSwitchBackend::hasMechanism(IconMechanism mechanism)
{
    switch (mechanism) {
    case IconMechanism::DesktopIconsExtension:
        return dingInstalled() && gnomeExtensions({QStringLiteral("info"), kDingUuid}).succeeded();
    case IconMechanism::Mate:
        return GSettings::hasKey(kMateBackground, kShowDesktopIcons);
    case IconMechanism::Nemo:
        return GSettings::hasKey(kNemoDesktop, kNemoLayout);
    case IconMechanism::LegacyGnome:
        return GSettings::hasKey(kLegacyBackground, kShowDesktopIcons);
    }
    return false;
}

std::optional<bool> LinuxSwitchBackend::iconsHidden(IconMechanism mechanism)
{
    switch (mechanism) {
    case IconMechanism::DesktopIconsExtension: {
        if (!dingInstalled())
            return std::nullopt;
        const CommandResult info = gnomeExtensions({QStringLiteral("info"), kDingUuid});
        if (!info.succeeded())
            return std::nullopt;
        const std::optional<bool> enabled = extensionEnabled(info.output);
        if (!enabled) {
            qCWarning(lcSwitches).noquote() << "Cannot tell from gnome-extensions whether" << kDingUuid << "is enabled";
            return std::nullopt;
        }
        return !*enabled;
    }
    case IconMechanism::Mate:
    case IconMechanism::LegacyGnome: {
        const std::optional<bool> shown = GSettings::getBool(mechanism == IconMechanism::Mate ? kMateBackground : kLegacyBackground, kShowDesktopIcons);
        if (!shown)
            return std::nullopt;
        return !*shown;
    }
    case IconMechanism::Nemo: {
        const std::optional<QString> layout = GSettings::get(kNemoDesktop, kNemoLayout);
        if (!layout)
            return std::nullopt;
        return !layout->contains(QLatin1String("true"));
    }
    }
    return std::nullopt;
}

bool LinuxSwitchBackend::setIconsHidden(IconMechanism mechanism, bool hidden)
{
    switch (mechanism) {
    case IconMechanism::DesktopIconsExtension: {
        const CommandResult result = gnomeExtensions({hidden ? QStringLiteral("disable") : QStringLiteral("enable"), kDingUuid});
        if (!result.succeeded())
            qCWarning(lcSwitches).noquote() << "gnome-extensions could not" << (hidden ? "disable" : "enable") << kDingUuid << ":"
                                            << QString::fromUtf8(result.errorOutput).trimmed();
        return result.succeeded();
    }
    case IconMechanism::Mate:
        return GSettings::setBool(kMateBackground, kShowDesktopIcons, !hidden);
    case IconMechanism::LegacyGnome:
        return GSettings::setBool(kLegacyBackground, kShowDesktopIcons, !hidden);
    case IconMechanism::Nemo:
        return GSettings::set(kNemoDesktop, kNemoLayout, hidden ? kNemoHidden : kNemoShown);
    }
    return false;
}

bool LinuxSwitchBackend::isAvailable(SwitchKind kind)
{
    switch (kind) {
    case SwitchKind::DesktopIcons:
        for (IconMechanism mechanism : iconMechanisms()) {
            if (hasMechanism(mechanism))
                return true;
        }
        return false;
    case SwitchKind::DarkMode:
        return GSettings::hasKey(kInterface, kColorScheme);
    case SwitchKind::HiddenFiles:
        for (const QString& schema : kFileChooserSchemas) {
            if (GSettings::hasKey(schema, kShowHidden))
                return true;
        }
        return false;
    case SwitchKind::ScreenSaver: {
        const QDBusConnection bus = Bus::session();
        return nameHasOwner(bus, kGnomeScreenSaver) || nameHasOwner(bus, kFreedesktopScreenSaver)
            || !QStandardPaths::findExecutable(QStringLiteral("xdg-screensaver")).isEmpty();
    }
    case SwitchKind::KeepAwake:
        return nameHasOwner(Bus::session(), kFreedesktopScreenSaver);
    case SwitchKind::DoNotDisturb:
        return GSettings::hasKey(kNotifications, kShowBanners);
    case SwitchKind::NightShift:
        return GSettings::hasKey(kColorPlugin, kNightLight);
    case SwitchKind::DockAutohide:
        return GSettings::hasKey(kDashToDock, kDockFixed);
    case SwitchKind::AirPods:
    case SwitchKind::Bluetooth:
        return false;
    }
    return false;
}

std::optional<bool> LinuxSwitchBackend::desktopIconsHidden()
{
    for (IconMechanism mechanism : iconMechanisms()) {
        if (const std::optional<bool> hidden = iconsHidden(mechanism))
            return hidden;
    }
    return std::nullopt;
}

void LinuxSwitchBackend::setDesktopIconsHidden(bool hidden)
{
    for (IconMechanism mechanism : iconMechanisms()) {
        if (hasMechanism(mechanism)) {
            setIconsHidden(mechanism, hidden);
            return;
        }
    }
    qCWarning(lcSwitches).noquote() << "Nothing on this desktop hides the desktop icons";
}

std::optional<bool> LinuxSwitchBackend::showsAllFiles()
{
    for (const QString& schema : kFileChooserSchemas) {
        if (const std::optional<bool> shown = GSettings::getBool(schema, kShowHidden))
            return shown;
    }
    return std::nullopt;
}

void LinuxSwitchBackend::setShowsAllFiles(bool show)
{
    // Both toolkits' file choosers, so that every application agrees.
    for (const QString& schema : kFileChooserSchemas) {
        if (GSettings::hasKey(schema, kShowHidden))
            GSettings::setBool(schema, kShowHidden, show);
    }
}

std::optional<bool> LinuxSwitchBackend::darkAppearance()
{
    const std::optional<QString> scheme = GSettings::getString(kInterface, kColorScheme);
    if (!scheme)
        return std::nullopt;
    return *scheme == QLatin1String("prefer-dark");
}

void LinuxSwitchBackend::startScreenSaver()
{
    const QDBusConnection bus = Bus::session();
    if (nameHasOwner(bus, kGnomeScreenSaver) && setActive(bus, kGnomeScreenSaver, QStringLiteral("/org/gnome/ScreenSaver")))
        return;
    if (nameHasOwner(bus, kFreedesktopScreenSaver) && setActive(bus, kFreedesktopScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver")))
        return;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-screensaver"));
    if (!tool.isEmpty()) {
        LaunchCommand(tool, {QStringLiteral("activate")});
        return;
    }
    qCWarning(lcSwitches).noquote() << "No screen saver to start on this desktop";
}

std::optional<bool> LinuxSwitchBackend::doNotDisturb()
{
    const std::optional<bool> banners = GSettings::getBool(kNotifications, kShowBanners);
    if (!banners)
        return std::nullopt;
    return !*banners;
}

QVariantMap LinuxSwitchBackend::doNotDisturbPreferences()
{
    const std::optional<bool> on = doNotDisturb();
    if (!on)
        return {};
    return {{QStringLiteral("doNotDisturb"), *on}};
}

void LinuxSwitchBackend::turnDoNotDisturbOn()
{
    GSettings::setBool(kNotifications, kShowBanners, false);
}

void LinuxSwitchBackend::turnDoNotDisturbOff()
{
    GSettings::setBool(kNotifications, kShowBanners, true);
}

std::optional<bool> LinuxSwitchBackend::dockHidden()
{
    const std::optional<bool> fixed = GSettings::getBool(kDashToDock, kDockFixed);
    if (!fixed)
        return std::nullopt;
    return !*fixed;
}

void LinuxSwitchBackend::setDockHidden(bool hide)
{
    GSettings::setBool(kDashToDock, kDockFixed, !hide);
}

/*
 * Reads and sets desktop switches such as dark mode, do-not-disturb and desktop icons. Where the
 * choice depends on the desktop, it is worked out afresh from the environment at each call, and it
 * leads to a GSettings key, a GNOME Shell extension, a session bus call or a command line tool.
 * isAvailable probes the same mechanisms that the getters and setters use, so the two sides have
 * to change together. Setting values are not cached; the state kept here is the KDE inhibition
 * cookie, guarded by a mutex. A separate watch object calls back when a setting or service behind
 * the switches changes, without saying which.
 */
#include "platform/linux/LinuxSwitchBackend.h"

#include "platform/linux/Bus.h"
#include "platform/linux/GSettings.h"
#include "platform/linux/SettingsWatch.h"
#include "platform/linux/ShellExtensions.h"
#include "base/Logging.h"
#include "base/runner/Runner.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>

namespace {

const QString kInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kNotifications = QStringLiteral("org.gnome.desktop.notifications");
// True means banners appear, so do-not-disturb is the inverse of this key in both directions.
const QString kShowBanners = QStringLiteral("show-banners");
const QString kColorPlugin = QStringLiteral("org.gnome.settings-daemon.plugins.color");
const QString kNightLight = QStringLiteral("night-light-enabled");
const QString kDashToDock = QStringLiteral("org.gnome.shell.extensions.dash-to-dock");
// True keeps the dock on screen, so a hidden dock is stored as false.
const QString kDockFixed = QStringLiteral("dock-fixed");
const QString kShowHidden = QStringLiteral("show-hidden");
// GTK 4 first: new applications read it, and it is the one users see in
// current file choosers.
const QStringList kFileChooserSchemas{QStringLiteral("org.gtk.gtk4.Settings.FileChooser"),
                                      QStringLiteral("org.gtk.Settings.FileChooser")};
// Enabling or disabling an extension shows up here.
const QString kShell = QStringLiteral("org.gnome.shell");

// GNOME draws desktop icons only through this extension; nothing has read
// org.gnome.desktop.background show-desktop-icons since GNOME 3.28.
const QString kDingUuid = QStringLiteral("ding@rastersoft.com");
// The docks that read the dash-to-dock settings: the extension itself and
// Ubuntu's build of it.
const QStringList kDockUuids{QStringLiteral("dash-to-dock@micxgx.gmail.com"), QStringLiteral("ubuntu-dock@ubuntu.com")};
const QString kMateBackground = QStringLiteral("org.mate.background");
const QString kNemoDesktop = QStringLiteral("org.nemo.desktop");
const QString kNemoLayout = QStringLiteral("desktop-layout");
const QString kShowDesktopIcons = QStringLiteral("show-desktop-icons");
// Nemo's "primary::secondary" monitors layout; the default shows the icons
// on the primary monitor only.
const QString kNemoHidden = QStringLiteral("'false::false'");
// The single quotes belong to the text handed to GSettings::set, as GVariant notation writes a
// string.
const QString kNemoShown = QStringLiteral("'true::false'");

// KDE Plasma: the colour scheme tool and the notification server's
// inhibitions, which are its do-not-disturb.
const QString kColorSchemeTool = QStringLiteral("plasma-apply-colorscheme");
// The same name serves as bus service and as interface in the Inhibit and UnInhibit calls.
const QString kNotificationService = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

constexpr int kToolTimeoutMs = 10'000;
constexpr int kBusTimeoutMs = 5000;

// The failure for a switch the desktop lacks, as opposed to fromProbe, whose failure means a
// setting that should be there gave no value. The word is put into the sentence: "night light"
// gives "this desktop has no night light setting".
Result notOffered(const char* what)
{
    return Result::failure(QStringLiteral("this desktop has no %1 setting").arg(QLatin1String(what)));
}

// Turns a probe without a value into a failure with a message. Several getters pass std::nullopt
// on purpose, just to get that message, and convert a present value themselves.
ResultOf<bool> fromProbe(const std::optional<bool>& value, const char* what)
{
    if (!value)
        return Result::failure(QStringLiteral("the %1 setting cannot be read").arg(QLatin1String(what)));
    return *value;
}

// Looks the tool up in the search path first; when it is not installed, nothing is started and a
// default CommandResult comes back.
CommandResult runTool(const QString& name, const QStringList& arguments, int timeoutMs)
{
    const QString tool = QStandardPaths::findExecutable(name);
    if (tool.isEmpty())
        return {};
    RunOptions options;
    options.timeoutMs = timeoutMs;
    // Keeps the tool's output untranslated. currentColorScheme searches that output for an English
    // phrase and would not find it in another language.
    options.environment = {QStringLiteral("LC_ALL=C")};
    return RunCommand(tool, arguments, options);
}

// GNOME Shell loads extensions from these folders, the user's own first.
QStringList extensionFolders()
{
    QStringList folders;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << dir + QStringLiteral("/gnome-shell/extensions");
    return folders;
}

// The compiled schemas an extension ships with the dash-to-dock schema
// among them, found the way GNOME Shell finds an extension; null when it
// ships none.
QString ownDockSchemas(const QString& uuid)
{
    // The XML source serves only as evidence that the dock schema is among the compiled ones,
    // since gschemas.compiled does not show by its name which schemas it holds.
    const QString file = kDashToDock + QStringLiteral(".gschema.xml");
    for (const QString& folder : extensionFolders()) {
        const QString extension = folder + QLatin1Char('/') + uuid;
        if (!QFileInfo(extension).isDir())
            continue;
        const QString schemas = extension + QStringLiteral("/schemas");
        if (QFileInfo::exists(schemas + QStringLiteral("/gschemas.compiled")) && QFileInfo::exists(schemas + QLatin1Char('/') + file))
            return schemas;
        // The first folder that has the extension decides, even when its copy ships no schemas. A
        // copy in the user's folder hides the system-wide one from the shell, so going on would
        // return schemas of a dock that is not running.
        return {};
    }
    return {};
}

// Makes one blocking call on the session bus. The reply is copied to replyOut before it is judged,
// so the caller gets it on failure too. A failure carries the bus error name and a text that
// starts with the service and method, as in "org.freedesktop.Notifications.Inhibit: ...".
Result callSession(const QString& service, const QString& path, const QString& interface, const QString& method,
                   const QVariantList& arguments, QDBusMessage* replyOut = nullptr)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = Bus::call(Bus::session(), call, kBusTimeoutMs);
    if (replyOut)
        *replyOut = reply;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return Result::failure(QStringLiteral("%1.%2: %3").arg(service, method, reply.errorMessage()), std::nullopt, reply.errorName());
    return {};
}

// Works for both screen saver services because each uses its service name as its interface name as
// well.
Result setActive(const QString& service, const QString& path)
{
    return callSession(service, path, service, QStringLiteral("SetActive"), {true});
}

// The notification server's "Inhibited" property: whether someone holds
// notifications back.
ResultOf<bool> notificationsInhibited()
{
    QDBusMessage reply;
    const Result asked = callSession(kNotificationService, kNotificationPath, kProperties, QStringLiteral("Get"),
                                     {kNotificationService, QStringLiteral("Inhibited")}, &reply);
    if (!asked)
        return asked;
    // Properties.Get wraps its answer in a variant, which has to be unwrapped before the boolean
    // can be read. A reply without arguments ends up as false, not as a failure.
    return reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

// The scheme marked "(current color scheme)" in the tool's list.
std::optional<QString> currentColorScheme()
{
    // Gives null both when the tool fails and when no line carries the mark. A line such as "*
    // BreezeDark (current color scheme)" is cut at the mark to "* BreezeDark", then loses its star
    // and the space after it, which leaves "BreezeDark".
    const CommandResult list = runTool(kColorSchemeTool, {QStringLiteral("--list-schemes")}, kToolTimeoutMs);
    if (!list.succeeded())
        return std::nullopt;
    for (const QByteArray& raw : list.output.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype mark = line.indexOf(QLatin1String("(current color scheme)"));
        if (mark < 0)
            continue;
        QString name = line.left(mark).trimmed();
        if (name.startsWith(QLatin1Char('*')))
            name = name.mid(1).trimmed();
        return name;
    }
    return std::nullopt;
}

using Desktop = LinuxSwitchBackend::Desktop;

// Follows the settings and services the switches read, and says so.
class ChangeWatch : public QObject {
    Q_OBJECT
public:
    // The callback is moved into the member before the body runs, and the connections below call
    // it through that member. The settings watch and the service watcher are children of this
    // object and are destroyed with it.
    ChangeWatch(const QList<SettingsWatch::Schema>& schemas, const QStringList& services, Desktop desktop, std::function<void()> changed)
        : changed_(std::move(changed))
    {
        new SettingsWatch(schemas, [this] { changed_(); }, this);
        auto* watcher = new QDBusServiceWatcher(this);
        watcher->setConnection(Bus::session());
        // Some switches exist only while a service owns its bus name, for example keep-awake, so a
        // service that starts or stops can change what is available as well as a value.
        watcher->setWatchedServices(services);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { changed_(); });
        if (desktop == Desktop::Kde)
            Bus::session().connect(kNotificationService, kNotificationPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                                   SLOT(busSignal()));
        if (desktop == Desktop::Gnome)
            Bus::session().connect(ShellExtensions::kService, ShellExtensions::kPath, ShellExtensions::kInterface,
                                   QStringLiteral("ExtensionStateChanged"), this, SLOT(busSignal()));
    }

private slots:
    // Takes none of the signal's arguments, which Qt D-Bus allows. It has to stay a slot, because
    // the bus connections above name it through SLOT().
    void busSignal() { changed_(); }

private:
    std::function<void()> changed_;
};

} // namespace

// The variable is a colon-separated list, compared in lower case: "ubuntu:GNOME" becomes "ubuntu"
// and "gnome" and gives Gnome. If several known names are present, the order of the tests below
// decides, not the order in the list. An unset variable gives Other.
LinuxSwitchBackend::Desktop LinuxSwitchBackend::runningDesktop()
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (desktops.contains(QLatin1String("kde")))
        return Desktop::Kde;
    if (desktops.contains(QLatin1String("mate")))
        return Desktop::Mate;
    if (desktops.contains(QLatin1String("x-cinnamon")) || desktops.contains(QLatin1String("cinnamon")))
        return Desktop::Cinnamon;
    if (desktops.contains(QLatin1String("gnome")) || desktops.contains(QLatin1String("unity")))
        return Desktop::Gnome;
    return Desktop::Other;
}

// Chooses by desktop alone. Whether the extension or key is really there is a separate question,
// which hasMechanism answers, so callers that write or offer the switch ask both.
std::optional<LinuxSwitchBackend::IconMechanism> LinuxSwitchBackend::iconMechanism()
{
    switch (runningDesktop()) {
    case Desktop::Mate:
        return IconMechanism::Mate;
    case Desktop::Cinnamon:
        return IconMechanism::Nemo;
    case Desktop::Gnome:
        return IconMechanism::DesktopIconsExtension;
    case Desktop::Kde:
    case Desktop::Other:
        break;
    }
    return std::nullopt;
}

QString LinuxSwitchBackend::dockSchemaDir()
{
    if (runningDesktop() != Desktop::Gnome)
        return {};
    // A dock schema with no dock in the shell to read it changes nothing.
    for (const QString& uuid : kDockUuids) {
        // An installed dock that is switched off is passed over, and so is one the shell does not
        // know; the next identifier then gets its turn.
        const std::optional<ShellExtensions::State> dock = ShellExtensions::state(uuid);
        if (!dock || !dock->active)
            continue;
        const QString own = ownDockSchemas(uuid);
        if (!own.isNull())
            return own;
        // The running dock brought no schemas of its own, so its settings must be among the
        // installed ones. Callers test the result with isNull, because an empty folder is a valid
        // answer here.
        if (GSettings::hasKey(kDashToDock, kDockFixed))
            return QStringLiteral("");
    }
    return {};
}

// Tests for the key and not just the schema, since a schema can be installed in a release that
// lacks the key.
bool LinuxSwitchBackend::hasMechanism(IconMechanism mechanism)
{
    switch (mechanism) {
    case IconMechanism::DesktopIconsExtension:
        // Installed as far as the running shell knows, enabled or not:
        // enabling it is what shows the icons.
        return ShellExtensions::state(kDingUuid).has_value();
    case IconMechanism::Mate:
        return GSettings::hasKey(kMateBackground, kShowDesktopIcons);
    case IconMechanism::Nemo:
        return GSettings::hasKey(kNemoDesktop, kNemoLayout);
    }
    return false;
}

// Null means the state could not be read, which callers must keep apart from false. The stored
// values say "shown", so each branch inverts what it reads.
std::optional<bool> LinuxSwitchBackend::iconsHidden(IconMechanism mechanism)
{
    switch (mechanism) {
    case IconMechanism::DesktopIconsExtension: {
        const std::optional<ShellExtensions::State> ding = ShellExtensions::state(kDingUuid);
        if (!ding)
            return std::nullopt;
        return !ding->active;
    }
    case IconMechanism::Mate: {
        const std::optional<bool> shown = GSettings::getBool(kMateBackground, kShowDesktopIcons);
        if (!shown)
            return std::nullopt;
        return !*shown;
    }
    case IconMechanism::Nemo: {
        const std::optional<QString> layout = GSettings::get(kNemoDesktop, kNemoLayout);
        if (!layout)
            return std::nullopt;
        // Icons count as shown if either half of the layout is true: "true::false" and
        // "false::true" both give not hidden, "false::false" gives hidden.
        return !layout->contains(QLatin1String("true"));
    }
    }
    return std::nullopt;
}

// Expects a mechanism that hasMechanism has confirmed; setDesktopIconsHidden makes that check
// before it calls.
Result LinuxSwitchBackend::setIconsHidden(IconMechanism mechanism, bool hidden)
{
    switch (mechanism) {
    case IconMechanism::DesktopIconsExtension:
        return ShellExtensions::setEnabled(kDingUuid, !hidden).warnIfFailed(lcSwitches(), "switch");
    case IconMechanism::Mate:
        return GSettings::setBool(kMateBackground, kShowDesktopIcons, !hidden);
    case IconMechanism::Nemo:
        // Showing writes the fixed primary-monitor layout, whatever layout was set before the
        // icons were hidden.
        return GSettings::set(kNemoDesktop, kNemoLayout, hidden ? kNemoHidden : kNemoShown);
    }
    return notOffered("desktop icons");
}

// Changes nothing; it only looks for what the matching getter or setter needs. A new mechanism
// added there needs its test here, or the switch is not offered.
bool LinuxSwitchBackend::isAvailable(SwitchKind kind)
{
    const Desktop desktop = runningDesktop();
    switch (kind) {
    case SwitchKind::DesktopIcons: {
        const std::optional<IconMechanism> mechanism = iconMechanism();
        return mechanism && hasMechanism(*mechanism);
    }
    case SwitchKind::DarkMode:
        if (desktop == Desktop::Kde)
            return !QStandardPaths::findExecutable(kColorSchemeTool).isEmpty();
        return desktop == Desktop::Gnome && GSettings::hasKey(kInterface, kColorScheme);
    case SwitchKind::HiddenFiles:
        // The toolkit's own setting: GTK file choosers read it on any desktop.
        for (const QString& schema : kFileChooserSchemas) {
            if (GSettings::hasKey(schema, kShowHidden))
                return true;
        }
        return false;
    case SwitchKind::ScreenSaver: {
        // The same three candidates that startScreenSaver tries. One of them is enough.
        const QDBusConnection bus = Bus::session();
        return Bus::nameHasOwner(bus, Bus::ScreenSaver::kGnomeService) || Bus::nameHasOwner(bus, Bus::ScreenSaver::kFreedesktopService)
            || !QStandardPaths::findExecutable(QStringLiteral("xdg-screensaver")).isEmpty();
    }
    case SwitchKind::KeepAwake:
        return Bus::nameHasOwner(Bus::session(), Bus::ScreenSaver::kFreedesktopService);
    case SwitchKind::DoNotDisturb:
        if (desktop == Desktop::Kde)
            return notificationsInhibited().ok();
        return desktop == Desktop::Gnome && GSettings::hasKey(kNotifications, kShowBanners);
    case SwitchKind::NightShift:
        return desktop == Desktop::Gnome && GSettings::hasKey(kColorPlugin, kNightLight);
    case SwitchKind::DockAutohide:
        return !dockSchemaDir().isNull();
    case SwitchKind::AirPods:
    case SwitchKind::Bluetooth:
        return false;
    }
    return false;
}

// Fails with the same message whether the desktop has no mechanism or the mechanism gives no
// answer.
ResultOf<bool> LinuxSwitchBackend::desktopIconsHidden()
{
    const std::optional<IconMechanism> mechanism = iconMechanism();
    if (!mechanism)
        return notOffered("desktop icons");
    if (const std::optional<bool> hidden = iconsHidden(*mechanism))
        return *hidden;
    return notOffered("desktop icons");
}

Result LinuxSwitchBackend::setDesktopIconsHidden(bool hidden)
{
    const std::optional<IconMechanism> mechanism = iconMechanism();
    // The same two tests as in isAvailable, so nothing is written where the switch is not offered.
    if (mechanism && hasMechanism(*mechanism))
        return setIconsHidden(*mechanism, hidden);
    return notOffered("desktop icons").warnIfFailed(lcSwitches(), "switch");
}

ResultOf<bool> LinuxSwitchBackend::showsAllFiles()
{
    // The first schema that yields a value wins, so if the two toolkits disagree the GTK 4 setting
    // is the one reported.
    for (const QString& schema : kFileChooserSchemas) {
        if (const std::optional<bool> shown = GSettings::getBool(schema, kShowHidden))
            return *shown;
    }
    return notOffered("hidden files");
}

Result LinuxSwitchBackend::setShowsAllFiles(bool show)
{
    // Both toolkits' file choosers, so that every application agrees.
    Result outcome = notOffered("hidden files");
    bool wrote = false;
    for (const QString& schema : kFileChooserSchemas) {
        if (!GSettings::hasKey(schema, kShowHidden))
            continue;
        const Result one = GSettings::setBool(schema, kShowHidden, show);
        // The first write replaces the "not offered" preset, and after that only a failure may
        // replace the outcome. If the first schema fails and the second succeeds, the failure
        // stays; if the first succeeds and the second fails, the failure takes over. With neither
        // key present the preset is returned.
        if (!wrote || !one)
            outcome = one;
        wrote = true;
    }
    return outcome.warnIfFailed(lcSwitches(), "switch");
}

ResultOf<bool> LinuxSwitchBackend::darkAppearance()
{
    switch (runningDesktop()) {
    case Desktop::Gnome: {
        const std::optional<QString> scheme = GSettings::getString(kInterface, kColorScheme);
        if (!scheme)
            return fromProbe(std::nullopt, "appearance");
        // Only this exact value counts as dark; "default" and "prefer-light" both read as light.
        return *scheme == QLatin1String("prefer-dark");
    }
    case Desktop::Kde: {
        const std::optional<QString> scheme = currentColorScheme();
        if (!scheme)
            return fromProbe(std::nullopt, "colour scheme");
        // The scheme is judged by its name, in any letter case: "BreezeDark" is dark and
        // "BreezeLight" is not. A dark scheme without the word in its name reads as light.
        return scheme->contains(QLatin1String("dark"), Qt::CaseInsensitive);
    }
    default:
        return notOffered("appearance");
    }
}

// Tries GNOME's service, then the freedesktop one, then the command line tool. The first one
// present is final: if its call fails, that failure is returned and the next is not tried.
Result LinuxSwitchBackend::startScreenSaver()
{
    const QDBusConnection bus = Bus::session();
    if (Bus::nameHasOwner(bus, Bus::ScreenSaver::kGnomeService))
        return setActive(Bus::ScreenSaver::kGnomeService, Bus::ScreenSaver::kGnomePath).warnIfFailed(lcSwitches(), "screen saver");
    if (Bus::nameHasOwner(bus, Bus::ScreenSaver::kFreedesktopService))
        return setActive(Bus::ScreenSaver::kFreedesktopService, Bus::ScreenSaver::kFreedesktopPath).warnIfFailed(lcSwitches(), "screen saver");
    if (!QStandardPaths::findExecutable(QStringLiteral("xdg-screensaver")).isEmpty())
        return runTool(QStringLiteral("xdg-screensaver"), {QStringLiteral("activate")}, kToolTimeoutMs)
            .outcome(QStringLiteral("xdg-screensaver"))
            .warnIfFailed(lcSwitches(), "screen saver");
    return Result::failure(QStringLiteral("no screen saver to start on this desktop")).warnIfFailed(lcSwitches(), "screen saver");
}

ResultOf<bool> LinuxSwitchBackend::doNotDisturb()
{
    switch (runningDesktop()) {
    case Desktop::Gnome: {
        const std::optional<bool> banners = GSettings::getBool(kNotifications, kShowBanners);
        if (!banners)
            return fromProbe(std::nullopt, "notification");
        return !*banners;
    }
    case Desktop::Kde:
        // True when any program holds notifications back, not just this one; turnDoNotDisturbOff
        // has to tell the two apart.
        return notificationsInhibited();
    default:
        return notOffered("do-not-disturb");
    }
}

// An unreadable state gives an empty map instead of a false entry, so that unknown is not mistaken
// for off.
QVariantMap LinuxSwitchBackend::doNotDisturbPreferences()
{
    const ResultOf<bool> on = doNotDisturb();
    if (!on)
        return {};
    return {{QStringLiteral("doNotDisturb"), on.value()}};
}

Result LinuxSwitchBackend::turnDoNotDisturbOn()
{
    switch (runningDesktop()) {
    case Desktop::Gnome:
        return GSettings::setBool(kNotifications, kShowBanners, false);
    case Desktop::Kde: {
        // Held across the bus call. Otherwise two threads could both see 0 and both take an
        // inhibition, and the cookie stored first would be overwritten and could no longer be
        // released.
        QMutexLocker lock(&inhibitionLock_);
        // Already held by this program, so a second request succeeds without a second inhibition.
        if (inhibition_ != 0)
            return {};
        // The server ends the inhibition when this program leaves the bus.
        QDBusMessage reply;
        const Result asked = callSession(kNotificationService, kNotificationPath, kNotificationService, QStringLiteral("Inhibit"),
                                         {QStringLiteral("zelvorn"), QCoreApplication::translate("LinuxSwitchBackend", "勿扰模式"), QVariantMap()}, &reply);
        if (!asked)
            return asked.warnIfFailed(lcSwitches(), "do not disturb");
        // The cookie is what UnInhibit needs later to release exactly this inhibition.
        inhibition_ = reply.arguments().value(0).toUInt();
        return {};
    }
    default:
        return notOffered("do-not-disturb").warnIfFailed(lcSwitches(), "switch");
    }
}

Result LinuxSwitchBackend::turnDoNotDisturbOff()
{
    switch (runningDesktop()) {
    case Desktop::Gnome:
        return GSettings::setBool(kNotifications, kShowBanners, true);
    case Desktop::Kde: {
        QMutexLocker lock(&inhibitionLock_);
        if (inhibition_ == 0) {
            // Without a cookie there is nothing to release. If notifications are still held back,
            // someone else does it, and reporting success would be untrue. A state that cannot be
            // read counts as not inhibited. The lock is held here, which is fine as
            // notificationsInhibited does not take it.
            if (notificationsInhibited().valueOr(false))
                return Result::failure(QStringLiteral("another program holds notifications back")).warnIfFailed(lcSwitches(), "do not disturb");
            return {};
        }
        // fromValue keeps the cookie a 32-bit unsigned number, so that it goes over the bus in
        // that type.
        const Result released = callSession(kNotificationService, kNotificationPath, kNotificationService, QStringLiteral("UnInhibit"),
                                            {QVariant::fromValue(inhibition_)});
        // Cleared only after a successful release; after a failure the cookie stays, so the next
        // call can try again.
        if (released)
            inhibition_ = 0;
        return released.warnIfFailed(lcSwitches(), "do not disturb");
    }
    default:
        return notOffered("do-not-disturb").warnIfFailed(lcSwitches(), "switch");
    }
}

ResultOf<bool> LinuxSwitchBackend::nightShift()
{
    if (runningDesktop() != Desktop::Gnome)
        return notOffered("night light");
    return fromProbe(GSettings::getBool(kColorPlugin, kNightLight), "night light");
}

ResultOf<bool> LinuxSwitchBackend::dockHidden()
{
    const QString dir = dockSchemaDir();
    if (dir.isNull())
        return notOffered("Dock");
    // Must read from the same folder that setDockHidden writes to; both get it from dockSchemaDir.
    const std::optional<bool> fixed = GSettings::getBool(kDashToDock, kDockFixed, dir);
    if (!fixed)
        return fromProbe(std::nullopt, "Dock");
    return !*fixed;
}

Result LinuxSwitchBackend::setDockHidden(bool hide)
{
    const QString dir = dockSchemaDir();
    if (dir.isNull())
        return notOffered("Dock").warnIfFailed(lcSwitches(), "switch");
    return GSettings::setBool(kDashToDock, kDockFixed, !hide, dir);
}

namespace {

// Shared by watchChanges and prepareWatch, so that what is prepared is also what gets watched. KDE
// adds no schema of its own, as ChangeWatch listens to bus signals there.
QList<SettingsWatch::Schema> watchedSchemas(LinuxSwitchBackend::Desktop desktop)
{
    QList<SettingsWatch::Schema> schemas;
    // Watched on every desktop, because the hidden files switch is offered on every desktop that
    // has the schema.
    for (const QString& schema : kFileChooserSchemas)
        schemas << SettingsWatch::Schema{schema, {}};
    switch (desktop) {
    case LinuxSwitchBackend::Desktop::Gnome:
        for (const QString& schema : {kInterface, kNotifications, kColorPlugin, kShell, kDashToDock})
            schemas << SettingsWatch::Schema{schema, {}};
        // A dock's own schema as well as an installed one.
        for (const QString& uuid : kDockUuids) {
            // Does not ask whether the dock is active, unlike dockSchemaDir, so a dock that is
            // enabled later is already being watched.
            if (const QString own = ownDockSchemas(uuid); !own.isNull())
                schemas << SettingsWatch::Schema{kDashToDock, own};
        }
        break;
    case LinuxSwitchBackend::Desktop::Mate:
        schemas << SettingsWatch::Schema{kMateBackground, {}};
        break;
    case LinuxSwitchBackend::Desktop::Cinnamon:
        schemas << SettingsWatch::Schema{kNemoDesktop, {}};
        break;
    case LinuxSwitchBackend::Desktop::Kde:
    case LinuxSwitchBackend::Desktop::Other:
        break;
    }
    return schemas;
}

} // namespace

// The caller owns the returned object, and the watching lasts as long as it lives. The desktop is
// determined once here and stays fixed for that watch.
std::unique_ptr<QObject> LinuxSwitchBackend::watchChanges(std::function<void()> changed)
{
    const Desktop desktop = runningDesktop();
    const QStringList services{Bus::ScreenSaver::kGnomeService, Bus::ScreenSaver::kFreedesktopService, kNotificationService,
                               ShellExtensions::kService};
    return std::make_unique<ChangeWatch>(watchedSchemas(desktop), services, desktop, std::move(changed));
}

void LinuxSwitchBackend::prepareWatch()
{
    SettingsWatch::prepare(watchedSchemas(runningDesktop()));
}

#include "LinuxSwitchBackend.moc"

/*
 * Reads and changes desktop switches through gsettings keys, session bus calls and command line
 * tools. The running desktop, taken from the environment on each call, decides which of these a
 * switch uses; isAvailable() makes the same choice as the readers and setters, so they have to be
 * changed together. Desktop icons go through an ordered list of mechanisms, of which the first
 * that answers is used. The one state kept between calls is the cookie of the KDE inhibition,
 * guarded by a mutex. ChangeWatch runs beside all this and calls back when a watched setting or
 * service changes.
 */
#include "platform/linux/LinuxSwitchBackend.h"

#include "platform/linux/Bus.h"
#include "platform/linux/GSettings.h"
#include "shell/Logging.h"
#include "shell/runner/Runner.h"

#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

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
// Enabling or disabling an extension shows up here.
const QString kShell = QStringLiteral("org.gnome.shell");

// Serves both as the folder name looked for on disk and as the name given to gnome-extensions, so
// the two uses have to stay equal.
const QString kDingUuid = QStringLiteral("ding@rastersoft.com");
const QString kMateBackground = QStringLiteral("org.mate.background");
const QString kNemoDesktop = QStringLiteral("org.nemo.desktop");
const QString kNemoLayout = QStringLiteral("desktop-layout");
const QString kLegacyBackground = QStringLiteral("org.gnome.desktop.background");
const QString kShowDesktopIcons = QStringLiteral("show-desktop-icons");
// Nemo's "primary::secondary" monitors layout; the default shows the icons
// on the primary monitor only.
const QString kNemoHidden = QStringLiteral("'false::false'");
// The inner single quotes are part of the value, which is a string written in GVariant text form.
const QString kNemoShown = QStringLiteral("'true::false'");

// KDE Plasma: the colour scheme tool and the notification server's
// inhibitions, which are its do-not-disturb.
const QString kColorSchemeTool = QStringLiteral("plasma-apply-colorscheme");
const QString kNotificationService = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

constexpr int kExtensionsTimeoutMs = 10'000;
constexpr int kToolTimeoutMs = 10'000;
constexpr int kBusTimeoutMs = 5000;

Result notOffered(const char* what)
{
    return Result::failure(QStringLiteral("this desktop has no %1 setting").arg(QLatin1String(what)));
}

// Tells "the desktop has this setting, but reading it failed" apart from notOffered(), which means
// that the desktop does not have it.
ResultOf<bool> fromProbe(const std::optional<bool>& value, const char* what)
{
    if (!value)
        return Result::failure(QStringLiteral("the %1 setting cannot be read").arg(QLatin1String(what)));
    return *value;
}

CommandResult runTool(const QString& name, const QStringList& arguments, int timeoutMs)
{
    // When the tool is not installed nothing is started and a default-constructed result goes back
    // to the caller.
    const QString tool = QStandardPaths::findExecutable(name);
    if (tool.isEmpty())
        return {};
    RunOptions options;
    options.timeoutMs = timeoutMs;
    // The callers look for English text such as "Enabled:" and "(current color scheme)" in the
    // output, so a translated one would not be understood.
    options.environment = {QStringLiteral("LC_ALL=C")};
    return RunCommand(tool, arguments, options);
}

CommandResult gnomeExtensions(const QStringList& arguments)
{
    return runTool(QStringLiteral("gnome-extensions"), arguments, kExtensionsTimeoutMs);
}

// GNOME Shell loads extensions from these folders, the user's own first.
QStringList extensionFolders()
{
    QStringList folders;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << dir + QStringLiteral("/gnome-shell/extensions");
    return folders;
}

// Looking first spares a round trip to the shell on desktops without the
// extension.
bool dingInstalled()
{
    for (const QString& folder : extensionFolders()) {
        if (QFileInfo(folder + QLatin1Char('/') + kDingUuid).isDir())
            return true;
    }
    return false;
}

// "Enabled: Yes" on current GNOME Shell, "State: ENABLED" or "ACTIVE" on
// older ones.
std::optional<bool> extensionEnabled(const QByteArray& info)
{
    // A "State:" line is only remembered, while an "Enabled:" line decides at once, whichever
    // comes first: "State: ACTIVE" followed by "Enabled: No" gives false. With neither line the
    // result stays empty, which the caller treats as unknown and not as disabled.
    std::optional<bool> fromState;
    for (const QByteArray& raw : info.split('\n')) {
        const QByteArray line = raw.trimmed();
        // The 8 here and the 6 below are the lengths of "Enabled:" and "State:", and must change
        // with those words.
        if (line.startsWith("Enabled:"))
            return line.mid(8).trimmed() == "Yes";
        if (line.startsWith("State:")) {
            const QByteArray state = line.mid(6).trimmed();
            fromState = state == "ENABLED" || state == "ACTIVE";
        }
    }
    return fromState;
}

// Blocks the calling thread until the reply arrives or kBusTimeoutMs runs out. Whatever is not a
// proper reply becomes a failure that carries the bus error's name.
Result callSession(const QString& service, const QString& path, const QString& interface, const QString& method,
                   const QVariantList& arguments, QDBusMessage* replyOut = nullptr)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = Bus::call(Bus::session(), call, kBusTimeoutMs);
    // Filled before the reply is checked, so on failure the caller's message holds the error. Read
    // its arguments only after testing the result.
    if (replyOut)
        *replyOut = reply;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return Result::failure(QStringLiteral("%1.%2: %3").arg(service, method, reply.errorMessage()), std::nullopt, reply.errorName());
    return {};
}

Result setActive(const QString& service, const QString& path)
{
    // The service name is passed as the interface name too, so this suits just those screen saver
    // services whose interface is called like the service.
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
    // Properties.Get wraps the value in a variant, so it is unpacked twice: first the argument,
    // then the QDBusVariant inside it. A reply without arguments ends as false, because value(0)
    // gives an invalid QVariant.
    return reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

// The scheme marked "(current color scheme)" in the tool's list.
std::optional<QString> currentColorScheme()
{
    const CommandResult list = runTool(kColorSchemeTool, {QStringLiteral("--list-schemes")}, kToolTimeoutMs);
    if (!list.succeeded())
        return std::nullopt;
    for (const QByteArray& raw : list.output.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype mark = line.indexOf(QLatin1String("(current color scheme)"));
        if (mark < 0)
            continue;
        // For the line " * BreezeDark (current color scheme)" the text before the mark is "*
        // BreezeDark"; taking off the star and the space after it leaves "BreezeDark".
        QString name = line.left(mark).trimmed();
        if (name.startsWith(QLatin1Char('*')))
            name = name.mid(1).trimmed();
        return name;
    }
    return std::nullopt;
}

// Follows the settings and services the switches read, and says so.
class ChangeWatch : public QObject {
    Q_OBJECT
public:
    // Has to be created on a thread with an event loop: the processes, the timer and the bus
    // signals all deliver through it, and the callback runs on that thread. The first monitor
    // starts right here, the others later.
    ChangeWatch(const QList<QStringList>& monitors, const QStringList& services, bool notificationProperties, std::function<void()> changed)
        : monitors_(monitors), changed_(std::move(changed))
    {
        startNextMonitor();
        if (!services.isEmpty()) {
            auto* watcher = new QDBusServiceWatcher(this);
            watcher->setConnection(Bus::session());
            watcher->setWatchedServices(services);
            // Fires when a service appears, disappears or changes hands, so a switch that depends
            // on a running service can be looked at again.
            connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { changed_(); });
        }
        // QDBusConnection::connect() takes the receiver by slot name, which is why
        // propertiesChanged() is a declared slot and the class needs Q_OBJECT and the moc include
        // at the end. The slot takes no arguments, so the signal's are dropped.
        if (notificationProperties)
            Bus::session().connect(kNotificationService, kNotificationPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                                   SLOT(propertiesChanged()));
    }

    ~ChangeWatch() override
    {
        // The monitors run until they are killed. Disconnecting comes first, because output that
        // arrives during kill() or waitForFinished() would otherwise call changed_ on a watch that
        // is being destroyed. The wait is limited to one second for each process.
        for (QProcess* process : findChildren<QProcess*>()) {
            process->disconnect(this);
            process->kill();
            process->waitForFinished(1000);
        }
    }

private slots:
    void propertiesChanged() { changed_(); }

private:
    // Starting a process costs the window's thread a few milliseconds: one
    // monitor per turn of the event loop keeps the window answering.
    void startNextMonitor()
    {
        if (monitors_.isEmpty())
            return;
        auto* process = new QProcess(this);
        // A schema this desktop lacks is no news.
        process->setStandardErrorFile(QProcess::nullDevice());
        // The output is read just to empty the buffer, as the callback does not say what changed.
        // Several changes that arrive in one chunk lead to a single call.
        connect(process, &QProcess::readyReadStandardOutput, this, [this, process] {
            process->readAllStandardOutput();
            changed_();
        });
        process->start(QStringLiteral("gsettings"), monitors_.takeFirst());
        // With three monitors, the constructor starts the first and two later turns of the event
        // loop start the others. The timer is bound to this object, so destroying the watch early
        // cancels the rest.
        if (!monitors_.isEmpty())
            QTimer::singleShot(0, this, &ChangeWatch::startNextMonitor);
    }

    // Monitors still to be started, as argument lists for gsettings; each start takes one off the
    // front.
    QList<QStringList> monitors_;
    std::function<void()> changed_;
};

} // namespace

LinuxSwitchBackend::Desktop LinuxSwitchBackend::runningDesktop()
{
    // The variable is a colon-separated list, compared here without regard to case: "ubuntu:GNOME"
    // gives Gnome. The order of the tests below decides when several names match, not the order in
    // the variable. An unset variable gives Other.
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

QList<LinuxSwitchBackend::IconMechanism> LinuxSwitchBackend::iconMechanisms()
{
    // The order matters to both sides: reading takes the first mechanism that gives an answer,
    // writing the first that exists.
    switch (runningDesktop()) {
    case Desktop::Mate:
        return {IconMechanism::Mate};
    case Desktop::Cinnamon:
        return {IconMechanism::Nemo};
    case Desktop::Gnome:
        // Without the icons extension, the key older GNOME's file manager read.
        return {IconMechanism::DesktopIconsExtension, IconMechanism::LegacyGnome};
    case Desktop::Kde:
    case Desktop::Other:
        return {};
    }
    return {};
}

namespace {

// The compiled schemas folder of the first extension that ships the Dock's
// schema, the way GNOME Shell finds an extension's settings; null when none.
QString dockExtensionSchemaDir()
{
    const QString file = kDashToDock + QStringLiteral(".gschema.xml");
    for (const QString& folder : extensionFolders()) {
        // Sorting by name makes the choice repeatable when two extensions in one folder ship the
        // schema. A folder that does not exist gives an empty list and is passed over.
        const QStringList extensions = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& uuid : extensions) {
            const QString schemas = folder + QLatin1Char('/') + uuid + QStringLiteral("/schemas");
            // Both files are needed: gsettings reads the compiled one, but its name does not tell
            // which schemas it holds, and the XML file shows that this one is among them.
            if (QFileInfo::exists(schemas + QStringLiteral("/gschemas.compiled")) && QFileInfo::exists(schemas + QLatin1Char('/') + file))
                return schemas;
        }
    }
    return {};
}

} // namespace

QString LinuxSwitchBackend::dockSchemaDir()
{
    // An extension's own copy goes before the installed schema. Readers and setters both get their
    // folder from here, so they work on the same schema.
    const QString own = dockExtensionSchemaDir();
    if (!own.isNull())
        return own;
    if (GSettings::hasKey(kDashToDock, kDockFixed))
        return QStringLiteral("");
    return {};
}

bool LinuxSwitchBackend::hasMechanism(IconMechanism mechanism)
{
    switch (mechanism) {
    case IconMechanism::DesktopIconsExtension:
        // An installed but disabled extension counts as well. Hiding the icons disables it, and
        // the switch has to stay available to bring them back.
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

// No value means that this mechanism cannot tell, and the caller goes on to the next one. The
// extension's state and the keys all say whether icons are shown, so each answer is turned round
// here.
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
        // Either monitor showing icons counts as shown: "true::false" and "false::true" give
        // false, "false::false" gives true.
        return !layout->contains(QLatin1String("true"));
    }
    }
    return std::nullopt;
}

Result LinuxSwitchBackend::setIconsHidden(IconMechanism mechanism, bool hidden)
{
    switch (mechanism) {
    case IconMechanism::DesktopIconsExtension: {
        // The extension draws the icons, so switching the whole extension off is what hides them.
        const QString verb = hidden ? QStringLiteral("disable") : QStringLiteral("enable");
        return gnomeExtensions({verb, kDingUuid}).outcome(QStringLiteral("gnome-extensions ") + verb).warnIfFailed(lcSwitches(), "switch");
    }
    case IconMechanism::Mate:
        return GSettings::setBool(kMateBackground, kShowDesktopIcons, !hidden);
    case IconMechanism::LegacyGnome:
        return GSettings::setBool(kLegacyBackground, kShowDesktopIcons, !hidden);
    case IconMechanism::Nemo:
        return GSettings::set(kNemoDesktop, kNemoLayout, hidden ? kNemoHidden : kNemoShown);
    }
    return notOffered("desktop icons");
}

// Answers from the live system at each call. Several branches start a process or wait for the bus,
// so a call can take noticeable time.
bool LinuxSwitchBackend::isAvailable(SwitchKind kind)
{
    const Desktop desktop = runningDesktop();
    switch (kind) {
    case SwitchKind::DesktopIcons:
        // One existing mechanism is enough, and the search stops there, which also spares the
        // checks for the later ones.
        for (IconMechanism mechanism : iconMechanisms()) {
            if (hasMechanism(mechanism))
                return true;
        }
        return false;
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
        const QDBusConnection bus = Bus::session();
        // These are the three ways startScreenSaver() tries, in the same order; one added there
        // has to be added here, or the switch would not be offered for it.
        return Bus::nameHasOwner(bus, Bus::ScreenSaver::kGnomeService) || Bus::nameHasOwner(bus, Bus::ScreenSaver::kFreedesktopService)
            || !QStandardPaths::findExecutable(QStringLiteral("xdg-screensaver")).isEmpty();
    }
    case SwitchKind::KeepAwake:
        return Bus::nameHasOwner(Bus::session(), Bus::ScreenSaver::kFreedesktopService);
    case SwitchKind::DoNotDisturb:
        // ok() asks whether the property could be read, not whether notifications are held back. A
        // server without the property therefore makes the switch unavailable.
        if (desktop == Desktop::Kde)
            return notificationsInhibited().ok();
        return desktop == Desktop::Gnome && GSettings::hasKey(kNotifications, kShowBanners);
    case SwitchKind::NightShift:
        return desktop == Desktop::Gnome && GSettings::hasKey(kColorPlugin, kNightLight);
    case SwitchKind::DockAutohide:
        return desktop == Desktop::Gnome && !dockSchemaDir().isNull();
    // Neither of these is offered by this backend on any desktop.
    case SwitchKind::AirPods:
    case SwitchKind::Bluetooth:
        return false;
    }
    return false;
}

ResultOf<bool> LinuxSwitchBackend::desktopIconsHidden()
{
    // hasMechanism() is not asked first, because iconsHidden() already gives no value for a
    // missing mechanism. On GNOME a disabled icons extension answers "hidden" and ends the search;
    // the older key is read just when the extension gives no answer.
    for (IconMechanism mechanism : iconMechanisms()) {
        if (const std::optional<bool> hidden = iconsHidden(mechanism))
            return *hidden;
    }
    return notOffered("desktop icons");
}

Result LinuxSwitchBackend::setDesktopIconsHidden(bool hidden)
{
    for (IconMechanism mechanism : iconMechanisms()) {
        // Only the first existing mechanism is written. If that fails, its failure is returned and
        // the next one is not tried, so a later key cannot end up disagreeing with it.
        if (hasMechanism(mechanism))
            return setIconsHidden(mechanism, hidden);
    }
    return notOffered("desktop icons").warnIfFailed(lcSwitches(), "switch");
}

ResultOf<bool> LinuxSwitchBackend::showsAllFiles()
{
    // The two toolkits may hold different values. The first schema that can be read speaks for
    // both, and the next write makes them equal.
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
        // The first write replaces the "not offered" start value, and after that only a failure
        // does. So success then failure gives the failure, and failure then success keeps it;
        // success is reported when every schema present was written.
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
        // Any other value, such as "default" or "prefer-light", counts as light.
        return *scheme == QLatin1String("prefer-dark");
    }
    case Desktop::Kde: {
        const std::optional<QString> scheme = currentColorScheme();
        if (!scheme)
            return fromProbe(std::nullopt, "colour scheme");
        // The tool does not say whether a scheme is dark, so its name has to: "BreezeDark" counts
        // as dark, "BreezeLight" does not. A dark scheme with another sort of name reads as light.
        return scheme->contains(QLatin1String("dark"), Qt::CaseInsensitive);
    }
    default:
        return notOffered("appearance");
    }
}

// The first way that is present decides the result: when its SetActive call fails, that failure is
// returned and the remaining ways are not tried.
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
        // The key says whether banners are shown, which is the opposite of do-not-disturb; the two
        // setters below write it turned round in the same way.
        return !*banners;
    }
    case Desktop::Kde:
        return notificationsInhibited();
    default:
        return notOffered("do-not-disturb");
    }
}

QVariantMap LinuxSwitchBackend::doNotDisturbPreferences()
{
    const ResultOf<bool> on = doNotDisturb();
    // An empty map stands for "unknown", so a failed read is not passed on as "off".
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
        // Held during the bus call too. Otherwise two threads could both see 0 and both inhibit,
        // and the cookie stored first would be lost. A second caller may therefore wait as long as
        // the call takes.
        QMutexLocker lock(&inhibitionLock_);
        // Already holding an inhibition is success. Asking again would give a second cookie that
        // overwrites the first, and the first could then no longer be released.
        if (inhibition_ != 0)
            return {};
        // The server ends the inhibition when this program leaves the bus.
        QDBusMessage reply;
        const Result asked = callSession(kNotificationService, kNotificationPath, kNotificationService, QStringLiteral("Inhibit"),
                                         {QStringLiteral("zelvorn"), QStringLiteral("勿扰模式"), QVariantMap()}, &reply);
        if (!asked)
            return asked.warnIfFailed(lcSwitches(), "do not disturb");
        // The cookie is the one handle for ending this inhibition, so it is stored before the lock
        // is let go.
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
            // Without a cookie there is nothing of our own to release, and another program's
            // inhibition cannot be ended from here. Reporting success would claim that
            // notifications are back while they are still held. If the state cannot be read, it
            // counts as not held.
            if (notificationsInhibited().valueOr(false))
                return Result::failure(QStringLiteral("another program holds notifications back")).warnIfFailed(lcSwitches(), "do not disturb");
            return {};
        }
        // fromValue() keeps the cookie an unsigned 32-bit number, so it goes over the bus with the
        // type that UnInhibit expects.
        const Result released = callSession(kNotificationService, kNotificationPath, kNotificationService, QStringLiteral("UnInhibit"),
                                            {QVariant::fromValue(inhibition_)});
        // After a failed call the cookie is kept, so that turning it off can be tried again.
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
    // Checked before the key is read, because the schema can be installed on other desktops, where
    // it has no effect.
    if (runningDesktop() != Desktop::Gnome)
        return notOffered("night light");
    return fromProbe(GSettings::getBool(kColorPlugin, kNightLight), "night light");
}

ResultOf<bool> LinuxSwitchBackend::dockHidden()
{
    if (runningDesktop() != Desktop::Gnome)
        return notOffered("Dock");
    const QString dir = dockSchemaDir();
    if (dir.isNull())
        return notOffered("Dock");
    // The folder is passed along so that the key is looked up in the schema just found. A Dock
    // that is not fixed is one that hides, hence the negation below.
    const std::optional<bool> fixed = GSettings::getBool(kDashToDock, kDockFixed, dir);
    if (!fixed)
        return fromProbe(std::nullopt, "Dock");
    return !*fixed;
}

Result LinuxSwitchBackend::setDockHidden(bool hide)
{
    // The null string chosen for other desktops leads to the same exit as a missing schema.
    const QString dir = runningDesktop() == Desktop::Gnome ? dockSchemaDir() : QString();
    if (dir.isNull())
        return notOffered("Dock").warnIfFailed(lcSwitches(), "switch");
    return GSettings::setBool(kDashToDock, kDockFixed, !hide, dir);
}

// The caller owns the returned object, and destroying it ends the watching and its processes. The
// list of monitors is fixed at this moment: an extension installed later is not followed through
// its own schema folder until a new watch is made.
std::unique_ptr<QObject> LinuxSwitchBackend::watchChanges(std::function<void()> changed)
{
    QList<QStringList> monitors;
    // Watched on every desktop, just as the hidden files switch is offered on every desktop.
    for (const QString& schema : kFileChooserSchemas)
        monitors << GSettings::monitorArguments(schema);
    switch (runningDesktop()) {
    case Desktop::Gnome:
        // A plain list of schemas, whether installed or not: a monitor for a missing one writes
        // its complaint to the null device and calls nothing.
        for (const QString& schema : {kInterface, kNotifications, kColorPlugin, kLegacyBackground, kShell})
            monitors << GSettings::monitorArguments(schema);
        // An installed schema and an extension's own may both be there.
        monitors << GSettings::monitorArguments(kDashToDock);
        if (const QString own = dockExtensionSchemaDir(); !own.isNull())
            monitors << GSettings::monitorArguments(kDashToDock, own);
        break;
    case Desktop::Mate:
        monitors << GSettings::monitorArguments(kMateBackground);
        break;
    case Desktop::Cinnamon:
        monitors << GSettings::monitorArguments(kNemoDesktop);
        break;
    case Desktop::Kde:
    case Desktop::Other:
        break;
    }
    const QStringList services{Bus::ScreenSaver::kGnomeService, Bus::ScreenSaver::kFreedesktopService, kNotificationService};
    // The notification server's properties are followed on KDE alone, because that is where
    // do-not-disturb is read from them; on GNOME the settings monitor above reports it.
    return std::make_unique<ChangeWatch>(monitors, services, runningDesktop() == Desktop::Kde, std::move(changed));
}

#include "LinuxSwitchBackend.moc"

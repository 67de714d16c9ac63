/*
 * Reads and flips the system switches through the platform backend, bundle scripts and tools, and
 * MTBluetooth. read() turns a probe into a SwitchState, and toggle() sends a kind to the function
 * that reads the current state and asks for the opposite, or just starts the screen saver.
 * change() chains them: act, read again, then let judged() compare the result with what was
 * wanted. The only thing recorded here is the "openNight" setting.
 */
#include "switches/SwitchEngine.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "platform/ScriptHost.h"
#include "base/Logging.h"
#include "base/runner/Runner.h"
#include "base/settings/SettingsStore.h"
#include "switches/AirPodsConnector.h"
#include "switches/MTBluetooth.h"
#include "switches/SwitchCatalog.h"

#include <future>
#include <vector>

namespace {

const QString kOpenNight = QStringLiteral("openNight");

SwitchBackend& backend()
{
    return Platform::current().switchBackend();
}

SwitchState stateOf(const ResultOf<bool>& probe)
{
    // A failed probe becomes unavailable as well as off, so a grid disables the switch instead of
    // offering it as off.
    return {probe.ok(), probe.valueOr(false), {}};
}

// A toggle that cannot read its switch first changes nothing.
Result unreadable(const Result& probe, const char* what)
{
    return Result::failure(QStringLiteral("%1: %2; nothing changed").arg(QLatin1String(what), probe.message()))
        .warnIfFailed(lcSwitches(), "switch");
}

SwitchState bluetoothState(bool on)
{
    const QString reason = MTBluetooth::unavailableReason();
    // A null reason means Bluetooth can be used; any other reason overrides `on`.
    if (!reason.isNull())
        return {false, false, reason};
    return {true, on, {}};
}

} // namespace

bool SwitchEngine::isAvailable(SwitchKind kind)
{
    if (kind == SwitchKind::Bluetooth || kind == SwitchKind::AirPods)
        return MTBluetooth::isAvaliable();
    return backend().isAvailable(kind);
}

SwitchState SwitchEngine::read(SwitchKind kind)
{
    switch (kind) {
    case SwitchKind::DesktopIcons:
        return stateOf(backend().desktopIconsHidden());
    case SwitchKind::DarkMode:
        return stateOf(backend().darkAppearance());
    case SwitchKind::HiddenFiles:
        return stateOf(backend().showsAllFiles());
    case SwitchKind::DoNotDisturb:
        return stateOf(backend().doNotDisturb());
    case SwitchKind::DockAutohide:
        return stateOf(backend().dockHidden());
    case SwitchKind::NightShift:
        // Asked first, so that a desktop without night shift gets the default state, unavailable
        // and off, with no probe run.
        if (!backend().isAvailable(kind))
            return {};
        return stateOf(backend().nightShift());
    case SwitchKind::ScreenSaver:
    case SwitchKind::KeepAwake:
        return {backend().isAvailable(kind), false, {}};
    case SwitchKind::Bluetooth:
        return bluetoothState(MTBluetooth::isPower());
    case SwitchKind::AirPods:
        // The && keeps anyConnected() from being asked while Bluetooth is unavailable.
        return bluetoothState(MTBluetooth::isAvaliable() && AirPodsConnector::anyConnected());
    }
    return {};
}

QList<SwitchState> SwitchEngine::readAll(const QList<SwitchKind>& kinds)
{
    // Each probe mostly waits for a tool of its own, so one thread apiece.
    std::vector<std::future<SwitchState>> probes;
    probes.reserve(kinds.size());
    // launch::async is needed: the default policy may defer a probe until get(), and the probes
    // would then run one after another.
    for (SwitchKind kind : kinds)
        probes.push_back(std::async(std::launch::async, [kind] { return read(kind); }));
    QList<SwitchState> states;
    // get() is called in the order of kinds, so states[i] answers kinds[i] whichever probe ends
    // first.
    for (auto& probe : probes)
        states << probe.get();
    return states;
}

Result SwitchEngine::toggle(SwitchKind kind)
{
    switch (kind) {
    case SwitchKind::DesktopIcons:
        return hiddenDesktopIcon();
    case SwitchKind::DarkMode:
        return updateDarkMode();
    case SwitchKind::HiddenFiles:
        return hiddenHiddenFiles();
    case SwitchKind::ScreenSaver:
        return openScreen();
    case SwitchKind::DoNotDisturb:
        return setDoNotDisturb();
    case SwitchKind::NightShift:
        return setNightLight();
    case SwitchKind::DockAutohide: {
        // setDockHide() takes a target rather than flipping, so the current state is read here and
        // inverted.
        const ResultOf<bool> hidden = backend().dockHidden();
        if (!hidden)
            return unreadable(hidden, "Dock");
        return setDockHide(!hidden.value());
    }
    case SwitchKind::Bluetooth:
        return MTBluetooth::togglePower();
    case SwitchKind::KeepAwake:
    case SwitchKind::AirPods:
        break;
    }
    return Result::failure(QStringLiteral("keep-awake and AirPods are switched through their own classes")).warnIfFailed(lcSwitches(), "switch");
}

SwitchEngine::Change SwitchEngine::change(SwitchKind kind, bool wanted)
{
    const Result outcome = kind == SwitchKind::DockAutohide ? setDockHide(wanted) : toggle(kind);
    // Read even after a failure, so that the caller gets the state the system is really in.
    const SwitchState after = read(kind);
    return {judged(kind, wanted, outcome, after), after};
}

Result SwitchEngine::judged(SwitchKind kind, bool wanted, const Result& outcome, const SwitchState& after)
{
    const SwitchInfo& info = SwitchCatalog::info(kind);
    // A refusal passes through with its own reason, and the screen saver has no state to compare.
    // Example: wanted on, change accepted, switch read back as off gives a failure that ends in
    // "still reads off".
    if (!outcome || !info.hasState || (after.available && after.on == wanted))
        return outcome;
    // Nothing said no, yet nothing changed: say that much rather than
    // nothing at all.
    const QString now = !after.available ? QStringLiteral("can no longer be read") : after.on ? QStringLiteral("still reads on") : QStringLiteral("still reads off");
    return Result::failure(QStringLiteral("the system took the change, but %1 %2").arg(info.name, now)).warnIfFailed(lcSwitches(), "switch");
}

bool SwitchEngine::getShowDesktopIcon()
{
    // A failed read counts as off here and in the other getters; the toggles ask the backend
    // themselves because they must tell a failure from off.
    return backend().desktopIconsHidden().valueOr(false);
}

Result SwitchEngine::hiddenDesktopIcon()
{
    const ResultOf<bool> hidden = backend().desktopIconsHidden();
    if (!hidden)
        return unreadable(hidden, "desktop icons");
    return backend().setDesktopIconsHidden(!hidden.value());
}

bool SwitchEngine::getDarkMode()
{
    return backend().darkAppearance().valueOr(false);
}

Result SwitchEngine::updateDarkMode()
{
    const ResultOf<bool> dark = backend().darkAppearance();
    if (!dark)
        return unreadable(dark, "appearance");
    // Each script has a fixed direction, so the choice rests on the state just read: dark now runs
    // ToNotDarkMode.
    return RunBundleScript(dark.value() ? QStringLiteral("ToNotDarkMode") : QStringLiteral("ToDarkMode"));
}

bool SwitchEngine::getShowAllFiles()
{
    return backend().showsAllFiles().valueOr(false);
}

Result SwitchEngine::hiddenHiddenFiles()
{
    const ResultOf<bool> shown = backend().showsAllFiles();
    if (!shown)
        return unreadable(shown, "hidden files");
    return backend().setShowsAllFiles(!shown.value());
}

Result SwitchEngine::openScreen()
{
    return backend().startScreenSaver();
}

bool SwitchEngine::getDoNotDisturb()
{
    return backend().doNotDisturb().valueOr(false);
}

Result SwitchEngine::setDoNotDisturb()
{
    // Without preferences to go by, the safe direction is off.
    const QVariantMap preferences = backend().doNotDisturbPreferences();
    // Turning it on takes preferences that are there and say false: a false "doNotDisturb" turns
    // it on, a true one turns it off.
    if (!preferences.isEmpty() && !SettingsStore::boolValue(preferences.value(QStringLiteral("doNotDisturb"))))
        return backend().turnDoNotDisturbOn();
    return backend().turnDoNotDisturbOff();
}

bool SwitchEngine::getIsOpenNight()
{
    return backend().nightShift().valueOr(false);
}

Result SwitchEngine::setNightLight()
{
    const ResultOf<bool> now = backend().nightShift();
    if (!now)
        return unreadable(now, "night shift");
    // Taken before the record is written, since nightShift() may answer from that same record.
    const bool wasOpen = now.value();
    const QString tool = Platform::current().bundle().pathForResource(QStringLiteral("nshift"), QString());
    // Returning here, before the record is touched, leaves "openNight" as it was.
    if (tool.isNull())
        return Result::failure(QStringLiteral("no bundle tool nshift")).warnIfFailed(lcSwitches(), "night shift");
    const QString argument = wasOpen ? QStringLiteral("0") : QStringLiteral("50");
    const bool recorded = SettingsStore::boolValue(SettingsStore::value(kOpenNight));
    // Written before the tool runs; `recorded` keeps the earlier value, which can differ from
    // wasOpen where the platform reports night shift itself.
    SettingsStore::setValue(kOpenNight, !wasOpen);
    const Result ran = RunCommand(tool, {argument}).outcome(QStringLiteral("nshift"));
    if (!ran) {
        // The record says what night shift was last switched to, so a
        // refused switch leaves it where it was.
        SettingsStore::setValue(kOpenNight, recorded);
        return ran.warnIfFailed(lcSwitches(), "night shift");
    }
    return ran;
}

bool SwitchEngine::getDockHide()
{
    return backend().dockHidden().valueOr(false);
}

Result SwitchEngine::setDockHide(bool hide)
{
    return backend().setDockHidden(hide);
}

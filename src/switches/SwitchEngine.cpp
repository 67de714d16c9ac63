#include "switches/SwitchEngine.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "shell/Logging.h"
#include "shell/runner/Runner.h"
#include "shell/settings/SettingsStore.h"
#include "switches/AirPodsConnector.h"
#include "switches/MTBluetooth.h"

#include <future>
#include <vector>

namespace {

const QString kOpenNight = QStringLiteral("openNight");

SwitchBackend& backend()
{
    return Platform::current().switchBackend();
}

SwitchState stateOf(const std::optional<bool>& probe)
{
    return {probe.has_value(), probe.value_or(false)};
}

void reportMissing(const char* what)
{
    qCWarning(lcSwitches).noquote() << "No" << what << "setting on this desktop; nothing changed";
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
        return {backend().isAvailable(kind), getIsOpenNight()};
    case SwitchKind::ScreenSaver:
    case SwitchKind::KeepAwake:
        return {backend().isAvailable(kind), false};
    case SwitchKind::Bluetooth:
        if (!MTBluetooth::isAvaliable())
            return {};
        return {true, MTBluetooth::isPower()};
    case SwitchKind::AirPods:
        if (!MTBluetooth::isAvaliable())
            return {};
        return {true, AirPodsConnector::anyConnected()};
    }
    return {};
}

QList<SwitchState> SwitchEngine::readAll(const QList<SwitchKind>& kinds)
{
    // Each probe mostly waits for a tool of its own, so one thread apiece.
    std::vector<std::future<SwitchState>> probes;
    probes.reserve(kinds.size());
    for (SwitchKind kind : kinds)
        probes.push_back(std::async(std::launch::async, [kind] { return read(kind); }));
    QList<SwitchState> states;
    for (auto& probe : probes)
        states << probe.get();
    return states;
}

void SwitchEngine::toggle(SwitchKind kind)
{
    switch (kind) {
    case SwitchKind::DesktopIcons:
        hiddenDesktopIcon();
        return;
    case SwitchKind::DarkMode:
        updateDarkMode();
        return;
    case SwitchKind::HiddenFiles:
        hiddenHiddenFiles();
        return;
    case SwitchKind::ScreenSaver:
        openScreen();
        return;
    case SwitchKind::DoNotDisturb:
        setDoNotDisturb();
        return;
    case SwitchKind::NightShift:
        setNightLight();
        return;
    case SwitchKind::DockAutohide:
        if (const std::optional<bool> hidden = backend().dockHidden())
            setDockHide(!*hidden);
        else
            reportMissing("Dock");
        return;
    case SwitchKind::Bluetooth:
        MTBluetooth::togglePower();
        return;
    case SwitchKind::KeepAwake:
    case SwitchKind::AirPods:
        qCWarning(lcSwitches).noquote() << "Keep-awake and AirPods are switched through their own classes";
        return;
    }
}

bool SwitchEngine::getShowDesktopIcon()
{
    return backend().desktopIconsHidden().value_or(false);
}

void SwitchEngine::hiddenDesktopIcon()
{
    const std::optional<bool> hidden = backend().desktopIconsHidden();
    if (!hidden) {
        reportMissing("desktop icons");
        return;
    }
    backend().setDesktopIconsHidden(!*hidden);
}

bool SwitchEngine::getDarkMode()
{
    return backend().darkAppearance().value_or(false);
}

void SwitchEngine::updateDarkMode()
{
    const std::optional<bool> dark = backend().darkAppearance();
    if (!dark) {
        reportMissing("appearance");
        return;
    }
    RunBundleScript(*dark ? QStringLiteral("ToNotDarkMode") : QStringLiteral("ToDarkMode"));
}

bool SwitchEngine::getShowAllFiles()
{
    return backend().showsAllFiles().value_or(false);
}

void SwitchEngine::hiddenHiddenFiles()
{
    const std::optional<bool> shown = backend().showsAllFiles();
    if (!shown) {
        reportMissing("hidden-files");
        return;
    }
    backend().setShowsAllFiles(!*shown);
}

void SwitchEngine::openScreen()
{
    backend().startScreenSaver();
}

bool SwitchEngine::getDoNotDisturb()
{
    return backend().doNotDisturb().value_or(false);
}

void SwitchEngine::setDoNotDisturb()
{
    // Without preferences to go by, the safe direction is off.
    const QVariantMap preferences = backend().doNotDisturbPreferences();
    if (!preferences.isEmpty() && !SettingsStore::boolValue(preferences.value(QStringLiteral("doNotDisturb"))))
        backend().turnDoNotDisturbOn();
    else
        backend().turnDoNotDisturbOff();
}

bool SwitchEngine::getIsOpenNight()
{
    return SettingsStore::boolValue(SettingsStore::value(kOpenNight));
}

void SwitchEngine::setNightLight()
{
    const bool wasOpen = SettingsStore::boolValue(SettingsStore::load().value(kOpenNight));
    const QString argument = wasOpen ? QStringLiteral("0") : QStringLiteral("50");
    SettingsStore::setValue(kOpenNight, !wasOpen);
    const QString tool = Platform::current().bundle().pathForResource(QStringLiteral("nshift"), QString());
    if (tool.isNull()) {
        qCWarning(lcSwitches).noquote() << "No bundle tool nshift";
        return;
    }
    LaunchCommand(tool, {argument});
}

bool SwitchEngine::getDockHide()
{
    return backend().dockHidden().value_or(false);
}

void SwitchEngine::setDockHide(bool hide)
{
    backend().setDockHidden(hide);
}

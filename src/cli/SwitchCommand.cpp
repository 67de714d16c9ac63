/*
 * Lists every switch with its state and shows or changes a single one. Both commands seed the
 * settings store before they read a switch. runSwitch() checks name, action and availability,
 * reads the current state and acts only if the wanted one differs. The general path is
 * SwitchEngine::change(), with the screen saver, keep-awake and AirPods handled on their own. For
 * AirPods and the general path, finish() prints the resulting state and sets the exit status.
 */
#include "cli/SwitchCommand.h"

#include "cli/Commands.h"
#include "cli/KeepAwakeCommand.h"
#include "base/settings/SettingsStore.h"
#include "switches/AirPodsConnector.h"
#include "switches/MTBluetooth.h"
#include "switches/SwitchCatalog.h"
#include "switches/SwitchEngine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace Cli {
namespace {

QString stateWord(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// Prints the state the system reports after the change, and why it is not
// the one asked for.
int finish(const SwitchInfo& info, bool wanted, const Result& outcome, const SwitchState& after)
{
    // Standard output gets the state as it is, not as asked: if a change to on leaves the switch
    // off, this prints off, and judged() decides about the message and status 1.
    QTextStream(stdout) << stateWord(after.on) << '\n';
    const Result judged = SwitchEngine::judged(info.kind, wanted, outcome, after);
    if (!judged) {
        QTextStream(stderr) << "zelvorn: " << info.name << " did not switch " << stateWord(wanted) << ": " << judged.describe() << '\n';
        return 1;
    }
    return 0;
}

// For a change that brought no new state with it: reads the switch again after the change.
int finish(const SwitchInfo& info, bool wanted, const Result& outcome)
{
    return finish(info, wanted, outcome, SwitchEngine::read(info.kind));
}

} // namespace

int runSwitches(const QStringList& arguments)
{
    const bool json = arguments == QStringList{QStringLiteral("--json")};
    if (!arguments.isEmpty() && !json) {
        QTextStream(stderr) << "zelvorn: usage: zelvorn switches [--json]\n";
        return kExitUsage;
    }
    SettingsStore::seedFromBundle();
    QList<SwitchKind> kinds;
    for (const SwitchInfo& info : SwitchCatalog::all())
        kinds << info.kind;
    // The states are taken to come back in the order of kinds, which is the catalog's order, so
    // the loop below pairs them by index. Leaving a switch out of kinds would shift the rest.
    const QList<SwitchState> states = SwitchEngine::readAll(kinds);
    QJsonArray list;
    QTextStream out(stdout);
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const SwitchInfo& info = SwitchCatalog::all()[i];
        const SwitchState& state = states[i];
        if (json) {
            list.append(QJsonObject{{QStringLiteral("name"), info.name},
                                    {QStringLiteral("caption"), info.caption},
                                    {QStringLiteral("available"), state.available},
                                    {QStringLiteral("on"), state.on}});
            continue;
        }
        // Availability is tested first, so a switch that cannot be used shows no state; a dash
        // marks one that has no state to show.
        const QString word = !state.available ? QStringLiteral("unavailable") : info.hasState ? stateWord(state.on) : QStringLiteral("-");
        out << QStringLiteral("%1 %2 %3").arg(info.name, -15).arg(word, -12).arg(SwitchCatalog::shownCaption(info)) << '\n';
    }
    if (json)
        out << QJsonDocument(list).toJson(QJsonDocument::Indented);
    return 0;
}

int runSwitch(const QStringList& arguments)
{
    QTextStream err(stderr);
    if (arguments.isEmpty() || arguments.size() > 2) {
        err << "zelvorn: usage: zelvorn switch NAME [on|off|toggle]\n";
        return kExitUsage;
    }
    const SwitchInfo* info = SwitchCatalog::byName(arguments[0]);
    if (!info) {
        QStringList names;
        for (const SwitchInfo& entry : SwitchCatalog::all())
            names << entry.name;
        err << "zelvorn: unknown switch \"" << arguments[0] << "\"; the switches are: " << names.join(QStringLiteral(", ")) << '\n';
        return kExitUsage;
    }
    const QString action = arguments.value(1);
    if (!action.isEmpty() && action != QLatin1String("on") && action != QLatin1String("off") && action != QLatin1String("toggle")) {
        err << "zelvorn: unknown action \"" << action << "\" (use on, off or toggle)\n";
        return kExitUsage;
    }
    SettingsStore::seedFromBundle();
    // Showing the state needs an available switch too. The status is 1, as the command line itself
    // is right.
    if (!SwitchEngine::isAvailable(info->kind)) {
        err << "zelvorn: " << info->name << " is not available on this desktop";
        if (info->kind == SwitchKind::Bluetooth || info->kind == SwitchKind::AirPods)
            err << ": " << MTBluetooth::unavailableReason();
        err << '\n';
        return 1;
    }

    QTextStream out(stdout);
    const bool current = SwitchEngine::read(info->kind).on;
    if (action.isEmpty()) {
        out << (info->hasState ? stateWord(current) : QStringLiteral("-")) << '\n';
        return 0;
    }
    // toggle asks for the opposite of the current state, so it passes the next check; on for a
    // switch that is on already ends there with status 0.
    const bool wanted = action == QLatin1String("toggle") ? !current : action == QLatin1String("on");
    if (wanted == current) {
        out << stateWord(current) << '\n';
        return 0;
    }

    switch (info->kind) {
    case SwitchKind::ScreenSaver: {
        // Success is what openScreen() returns; no state is read back, and started is printed
        // instead.
        const Result started = SwitchEngine::openScreen();
        if (!started) {
            err << "zelvorn: the screen saver did not start: " << started.describe() << '\n';
            return 1;
        }
        out << "started\n";
        return 0;
    }
    case SwitchKind::KeepAwake:
        // The hold belongs to this process, so it lasts while the command runs.
        return holdDisplayAwake(std::nullopt);
    case SwitchKind::AirPods: {
        if (!wanted) {
            AirPodsConnector::disconnectAirPods();
            // No result is taken from the disconnection, so a default Result, which counts as
            // success, goes in and the state read back has to show a failure.
            return finish(*info, wanted, {});
        }
        // Bluetooth has to be on before connecting. If it cannot be turned on, no connection is
        // tried and that failure is reported.
        const Result powered = MTBluetooth::isPower() ? Result() : MTBluetooth::openBluetooth();
        if (!powered)
            return finish(*info, wanted, powered);
        const bool connected = AirPodsConnector::connectAirPods();
        return finish(*info, wanted, connected ? Result() : Result::failure(QStringLiteral("no AirPods answered")));
    }
    default: {
        // change() brings the state after the change along, so finish() need not read it again.
        const SwitchEngine::Change change = SwitchEngine::change(info->kind, wanted);
        return finish(*info, wanted, change.outcome, change.after);
    }
    }
}

} // namespace Cli

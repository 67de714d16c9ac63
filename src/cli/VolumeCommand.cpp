/*
 * Reads or changes the master volume and mute state of the default output device. The arguments
 * are checked in full first, then the presence of a device, and only then is the sound server
 * asked for anything, so a mistyped command gets its usage message even without a sound server.
 */
#include "cli/Handlers.h"

#include "statuspanel/Volume.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace Cli {
namespace {

int get(bool json)
{
    QTextStream err(stderr);
    const ResultOf<double> volume = readMasterVolume();
    const ResultOf<bool> muted = readMasterMute();
    if (!volume || !muted) {
        // Picks the reading that failed; if both did, the volume's error is the one shown.
        const Result& failed = volume ? static_cast<const Result&>(muted) : volume;
        err << "zelvorn: the volume cannot be read: " << failed.describe() << "\n";
        return 1;
    }
    // A boosted sink reads above 1, as it is.
    if (json) {
        const QJsonObject object{{QStringLiteral("volume"), volume.value()}, {QStringLiteral("muted"), muted.value()}};
        QTextStream(stdout) << QJsonDocument(object).toJson(QJsonDocument::Compact) << "\n";
    } else {
        QTextStream(stdout) << QString::asprintf("%.3f", volume.value()) << (muted.value() ? " muted" : "") << "\n";
    }
    return 0;
}

} // namespace

int volumeCommand(const QStringList& arguments)
{
    QTextStream err(stderr);
    QStringList words = arguments;
    const bool json = words.removeAll(QStringLiteral("--json")) > 0;
    // With no words left the action is get, so a bare "--json" prints the state as JSON.
    const QString action = words.value(0, QStringLiteral("get"));
    const bool getting = action == QLatin1String("get") && words.size() <= 1;
    const bool changing = ((action == QLatin1String("mute") || action == QLatin1String("unmute")) && words.size() == 1) ||
                          (action == QLatin1String("set") && words.size() == 2);
    // The --json option goes with get alone; "set 0.5 --json" is a usage error.
    if (!getting && (json || !changing)) {
        err << "usage: zelvorn volume [get [--json] | set V | mute | unmute]   (V from 0 to 1)\n";
        return kExitUsage;
    }
    double volume = 0.0;
    if (action == QLatin1String("set")) {
        bool ok = false;
        volume = words[1].toDouble(&ok);
        // Written as a negated range so that NaN is refused too: it fails both comparisons.
        if (!ok || !(volume >= 0.0 && volume <= 1.0)) {
            err << "zelvorn: the volume must be a number from 0 to 1, not \"" << words[1] << "\"\n";
            return kExitUsage;
        }
    }
    if (defaultOutputDeviceID() == 0) {
        err << "zelvorn: no default output device (is a PulseAudio or PipeWire sound server running?)\n";
        return 1;
    }
    if (getting)
        return get(json);
    Result outcome;
    if (action == QLatin1String("unmute"))
        outcome = setMasterMute(false);
    else
        outcome = setMasterVolume(action == QLatin1String("mute") ? 0.0 : volume);
    if (!outcome) {
        err << "zelvorn: the output device did not take the change: " << outcome.describe() << "\n";
        return 1;
    }
    return 0;
}

} // namespace Cli

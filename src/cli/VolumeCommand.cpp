#include "cli/Handlers.h"

#include "statuspanel/Volume.h"

#include <QTextStream>

namespace Cli {

int volumeCommand(const QStringList& arguments)
{
    QTextStream err(stderr);
    const QString action = arguments.value(0, QStringLiteral("get"));
    const bool known = (action == QLatin1String("get") && arguments.size() <= 1) || (action == QLatin1String("mute") && arguments.size() == 1) ||
                       (action == QLatin1String("set") && arguments.size() == 2);
    if (!known) {
        err << "usage: zelvorn volume [get | set V | mute]   (V from 0 to 1)\n";
        return kExitUsage;
    }
    double volume = 0.0;
    if (action == QLatin1String("set")) {
        bool ok = false;
        volume = arguments[1].toDouble(&ok);
        if (!ok || !(volume >= 0.0 && volume <= 1.0)) {
            err << "zelvorn: the volume must be a number from 0 to 1, not \"" << arguments[1] << "\"\n";
            return kExitUsage;
        }
    }
    if (defaultOutputDeviceID() == 0) {
        err << "zelvorn: no default output device (is a PulseAudio or PipeWire sound server running?)\n";
        return 1;
    }
    if (action == QLatin1String("get")) {
        QTextStream(stdout) << QString::asprintf("%.3f\n", getMasterVolume());
        return 0;
    }
    if (!setMasterVolumeReporting(action == QLatin1String("mute") ? 0.0 : volume)) {
        err << "zelvorn: the output device did not take the change\n";
        return 1;
    }
    return 0;
}

} // namespace Cli

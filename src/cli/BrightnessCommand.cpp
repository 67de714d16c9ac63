#include "cli/Handlers.h"

#include "statuspanel/Brightness.h"

#include <QTextStream>

namespace Cli {

int brightnessCommand(const QStringList& arguments)
{
    QTextStream err(stderr);
    const QString action = arguments.value(0, QStringLiteral("get"));
    const bool known = (action == QLatin1String("get") && arguments.size() <= 1) || (action == QLatin1String("set") && arguments.size() == 2);
    if (!known) {
        err << "usage: zelvorn brightness [get | set B]   (B from 0 to 1)\n";
        return kExitUsage;
    }
    if (action == QLatin1String("get")) {
        const float brightness = get_brightness();
        if (brightness < 0.0f) {
            err << "zelvorn: no display with a brightness control answers\n";
            return 1;
        }
        QTextStream(stdout) << QString::asprintf("%.3f\n", double(brightness));
        return 0;
    }
    bool ok = false;
    const float brightness = arguments[1].toFloat(&ok);
    if (!ok || !(brightness >= 0.0f && brightness <= 1.0f)) {
        err << "zelvorn: the brightness must be a number from 0 to 1, not \"" << arguments[1] << "\"\n";
        return kExitUsage;
    }
    if (setBrightnessReporting(brightness) == 0) {
        err << "zelvorn: no display with a brightness control took the change\n";
        return 1;
    }
    return 0;
}

} // namespace Cli

/*
 * Reads or sets the display brightness from the command line. The words are checked in full before
 * the display is asked or changed; wrong ones return kExitUsage, a display that does not respond
 * returns 1.
 */
#include "cli/Handlers.h"

#include "statuspanel/Brightness.h"

#include <QTextStream>

namespace Cli {

int brightnessCommand(const QStringList& arguments)
{
    QTextStream err(stderr);
    QStringList words = arguments;
    // 0 switches many backlights off; only an explicit request may do that.
    const bool allowOff = words.removeAll(QStringLiteral("--allow-off")) > 0;
    // The flag is already taken out here, wherever it stood, and an empty list means "get".
    const QString action = words.value(0, QStringLiteral("get"));
    const bool getting = action == QLatin1String("get") && words.size() <= 1 && !allowOff;
    const bool setting = action == QLatin1String("set") && words.size() == 2;
    if (!getting && !setting) {
        err << "usage: zelvorn brightness [get | set B [--allow-off]]   (B from 0 to 1)\n";
        return kExitUsage;
    }
    if (getting) {
        const float brightness = get_brightness();
        if (brightness < 0.0f) {
            err << "zelvorn: no display with a brightness control answers\n";
            return 1;
        }
        QTextStream(stdout) << QString::asprintf("%.3f\n", double(brightness));
        return 0;
    }
    bool ok = false;
    const float brightness = words[1].toFloat(&ok);
    // Written as a negated range so that "nan", which toFloat() accepts, fails too: both
    // comparisons with it are false.
    if (!ok || !(brightness >= 0.0f && brightness <= 1.0f)) {
        err << "zelvorn: the brightness must be a number from 0 to 1, not \"" << words[1] << "\"\n";
        return kExitUsage;
    }
    if (!set_brightness(brightness, allowOff ? Displays::Floor::AllowOff : Displays::Floor::KeepLit)) {
        err << "zelvorn: no display with a brightness control took the change\n";
        return 1;
    }
    return 0;
}

} // namespace Cli

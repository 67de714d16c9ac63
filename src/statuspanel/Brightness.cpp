/*
 * Reads and sets display brightness by walking the platform's active displays. Reading stops at
 * the first display that answers, while setting tries them all and counts the successes. A display
 * that fails is reported and passed over, so one without a control does not block the others.
 */
#include "statuspanel/Brightness.h"

#include "platform/Platform.h"
#include "base/Diagnostics.h"

#include <QList>
#include <QString>

namespace {

constexpr int kMaxDisplays = 100;

int errorNumber(const Result& failure)
{
    // -1 stands for a failure that carries no exit status.
    return failure.exitStatus().value_or(-1);
}

QList<quint32> displayList(Displays& displays)
{
    const ResultOf<QList<quint32>> list = displays.activeDisplays(kMaxDisplays);
    if (!list) {
        Diagnostics::printOut(QString::asprintf("cannot get list of displays (error %d)\n", errorNumber(list)).toUtf8());
        // An empty list makes get_brightness return -1 and set_brightness fail.
        return {};
    }
    return list.value();
}

void readFailed(quint32 display, const Result& failure)
{
    Diagnostics::printErr(QString::asprintf("failed to get brightness of display 0x%x (error %d)\n", display, errorNumber(failure)).toUtf8());
}

} // namespace

float get_brightness()
{
    Displays& displays = Platform::current().displays();
    for (const quint32 display : displayList(displays)) {
        if (!displays.hasCurrentMode(display))
            continue;
        const ResultOf<float> brightness = displays.brightness(display);
        if (brightness)
            return brightness.value();
        readFailed(display, brightness);
    }
    return -1.0f;
}

ResultOf<int> set_brightness(float brightness, Displays::Floor floor)
{
    Displays& displays = Platform::current().displays();
    int set = 0;
    for (const quint32 display : displayList(displays)) {
        if (!displays.hasCurrentMode(display))
            continue;
        // The value read is not used; a display that cannot be read is not written to.
        if (const ResultOf<float> current = displays.brightness(display); !current) {
            readFailed(display, current);
            continue;
        }
        if (const Result written = displays.setBrightness(display, brightness, floor); !written) {
            Diagnostics::printErr(QString::asprintf("Failed to set brightness of display 0x%x (error %d)\n", display, errorNumber(written)).toUtf8());
            continue;
        }
        ++set;
    }
    // One success is enough: with three displays and one failed write the result is 2.
    if (set == 0)
        return Result::failure(QStringLiteral("No display with a brightness control took the change"));
    return set;
}

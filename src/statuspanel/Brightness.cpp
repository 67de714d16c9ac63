#include "statuspanel/Brightness.h"

#include "platform/Displays.h"
#include "platform/Platform.h"
#include "shell/Diagnostics.h"

#include <QList>
#include <QString>

namespace {

constexpr int kMaxDisplays = 100;

QList<quint32> displayList(Displays& displays)
{
    QList<quint32> list;
    if (const int error = displays.activeDisplays(list, kMaxDisplays)) {
        Diagnostics::printOut(QString::asprintf("cannot get list of displays (error %d)\n", error).toUtf8());
        list.clear();
    }
    return list;
}

void readFailed(quint32 display, int error)
{
    Diagnostics::printErr(QString::asprintf("failed to get brightness of display 0x%x (error %d)\n", display, error).toUtf8());
}

} // namespace

float get_brightness()
{
    Displays& displays = Platform::current().displays();
    for (const quint32 display : displayList(displays)) {
        if (!displays.hasCurrentMode(display))
            continue;
        float brightness = 0.0f;
        if (const int error = displays.getBrightness(display, brightness)) {
            readFailed(display, error);
            continue;
        }
        return brightness;
    }
    return -1.0f;
}

int setBrightnessReporting(float brightness)
{
    Displays& displays = Platform::current().displays();
    int set = 0;
    for (const quint32 display : displayList(displays)) {
        if (!displays.hasCurrentMode(display))
            continue;
        float current = 0.0f;
        if (const int error = displays.getBrightness(display, current)) {
            readFailed(display, error);
            continue;
        }
        if (const int error = displays.setBrightness(display, brightness)) {
            Diagnostics::printErr(QString::asprintf("Failed to set brightness of display 0x%x (error %d)\n", display, error).toUtf8());
            continue;
        }
        ++set;
    }
    return set;
}

void set_brightness(float brightness)
{
    setBrightnessReporting(brightness);
}

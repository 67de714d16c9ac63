#include "switches/KeepAwake.h"

#include "platform/Platform.h"
#include "platform/Power.h"
#include "base/Logging.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct PanelHold {
    bool flag = false;
    quint32 id = 0;
};

// The flag is read on the main thread while a worker takes the hold.
QMutex lock;
PanelHold holds[2];

PanelHold& holdOf(SwitchPanel panel)
{
    return holds[panel == SwitchPanel::Main ? 0 : 1];
}

} // namespace

bool KeepAwake::isOn(SwitchPanel panel)
{
    QMutexLocker locker(&lock);
    return holdOf(panel).flag;
}

Result KeepAwake::enablePowerSave(SwitchPanel panel, bool flag)
{
    QMutexLocker locker(&lock);
    PanelHold& hold = holdOf(panel);
    hold.flag = flag;
    Power& power = Platform::current().power();
    if (flag) {
        // A second switch-on keeps the hold it has rather than leaking one.
        if (hold.id != 0)
            return {};
        const ResultOf<quint32> held = power.preventDisplaySleep(QStringLiteral("PreventUserIdleDisplaySleep"));
        hold.id = held.valueOr(0);
        if (hold.id == 0) {
            hold.flag = false;
            const QString why = held.ok() ? QStringLiteral("the screen saver service refused to keep the display awake") : held.message();
            return Result::failure(why).warnIfFailed(lcSwitches(), "keep awake");
        }
        qCInfo(lcSwitches).noquote() << "prevent sleep!";
        return {};
    }
    power.releaseDisplaySleep(hold.id);
    hold.id = 0;
    return {};
}

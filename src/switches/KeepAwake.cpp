#include "switches/KeepAwake.h"

#include "platform/Platform.h"
#include "platform/Power.h"
#include "shell/Logging.h"

namespace {

struct PanelHold {
    bool flag = false;
    quint32 id = 0;
};

PanelHold holds[2];

PanelHold& holdOf(SwitchPanel panel)
{
    return holds[panel == SwitchPanel::Main ? 0 : 1];
}

} // namespace

bool KeepAwake::isOn(SwitchPanel panel)
{
    return holdOf(panel).flag;
}

void KeepAwake::enablePowerSave(SwitchPanel panel, bool flag)
{
    PanelHold& hold = holdOf(panel);
    hold.flag = flag;
    Power& power = Platform::current().power();
    if (flag) {
        // A second switch-on keeps the hold it has rather than leaking one.
        if (hold.id != 0)
            return;
        hold.id = power.preventDisplaySleep(QStringLiteral("PreventUserIdleDisplaySleep")).valueOr(0);
        if (hold.id != 0)
            qCInfo(lcSwitches).noquote() << "prevent sleep!";
        return;
    }
    power.releaseDisplaySleep(hold.id);
    hold.id = 0;
}

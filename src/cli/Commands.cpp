#include "cli/Commands.h"

#include "cli/KeepAwakeCommand.h"
#include "cli/SwitchCommand.h"

namespace Cli {

const QList<Command>& commands()
{
    static const QList<Command> all{
        {QStringLiteral("switches"), QStringLiteral("switches [--json]"), QStringLiteral("List every switch with its state."), runSwitches},
        {QStringLiteral("switch"), QStringLiteral("switch NAME [on|off|toggle]"), QStringLiteral("Show or change one switch."), runSwitch},
        {QStringLiteral("keep-awake"), QStringLiteral("keep-awake [--seconds N]"),
         QStringLiteral("Keep the display awake until interrupted or for N seconds."), runKeepAwake},
    };
    return all;
}

} // namespace Cli

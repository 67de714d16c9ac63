#include "cli/Commands.h"

#include "cli/Handlers.h"
#include "cli/KeepAwakeCommand.h"
#include "cli/SwitchCommand.h"

namespace Cli {

const QList<Command>& commands()
{
    static const QList<Command> all{
        {QStringLiteral("stats"), QStringLiteral("stats [--json]"),
         QStringLiteral("CPU load over one second, memory use, temperature and sensors"), statsCommand},
        {QStringLiteral("apps"), QStringLiteral("apps --running [--json]"), QStringLiteral("The running applications (pid, name)"),
         appsCommand},
        {QStringLiteral("volume"), QStringLiteral("volume [get | set V | mute]"), QStringLiteral("Output volume, V from 0 to 1"),
         volumeCommand},
        {QStringLiteral("brightness"), QStringLiteral("brightness [get | set B]"), QStringLiteral("Display brightness, B from 0 to 1"),
         brightnessCommand},
        {QStringLiteral("switches"), QStringLiteral("switches [--json]"), QStringLiteral("Every switch with its state"), runSwitches},
        {QStringLiteral("switch"), QStringLiteral("switch NAME [on|off|toggle]"), QStringLiteral("Show or change one switch"), runSwitch},
        {QStringLiteral("keep-awake"), QStringLiteral("keep-awake [--seconds N]"),
         QStringLiteral("Keep the display awake until interrupted or for N seconds"), runKeepAwake},
        {QStringLiteral("scan"), QStringLiteral("scan [PATH] [--json] [--depth N]"),
         QStringLiteral("A folder's tree, largest first (default: Downloads)"), scanCommand},
        {QStringLiteral("trash"), QStringLiteral("trash PATH..."), QStringLiteral("Move files and folders to the Trash"), trashCommand},
        {QStringLiteral("empty-trash"), QStringLiteral("empty-trash --yes"), QStringLiteral("Empty the Trash for good"), emptyTrashCommand},
    };
    return all;
}

} // namespace Cli

/*
 * Ties command words to their help text and to the functions that carry them out. Cli::run() walks
 * the list to print usage and summary in the help, then again to find the entry whose name equals
 * the word typed and call its handler. Nothing checks the arguments against the usage string, so
 * an option changed in a handler has to be changed here as well.
 */
#include "cli/Commands.h"

#include "cli/DiskCommand.h"
#include "cli/Handlers.h"
#include "cli/KeepAwakeCommand.h"
#include "cli/AboutCommand.h"
#include "cli/StartupCommand.h"
#include "cli/SwitchCommand.h"
#include "cli/UninstallerCommands.h"

namespace Cli {

// The reference stays valid until the program ends, so callers may keep it or a pointer to an
// entry.
const QList<Command>& commands()
{
    // Built on the first call and then reused. The fields follow the order of Command: name,
    // usage, summary, run. The order of the rows is the order of the help, and names must differ
    // because the first match is run; they are compared whole, so switch and switches do not
    // clash. A usage over 34 characters, such as the 45 of volume, pushes its summary out of the
    // column.
    static const QList<Command> all{
        {QStringLiteral("stats"), QStringLiteral("stats [--json]"),
         QStringLiteral("CPU load over one second, memory use, temperature and sensors"), statsCommand},
        {QStringLiteral("apps"), QStringLiteral("apps [--running] [--json]"),
         QStringLiteral("The installed applications, or the running ones (pid, name)"), appsCommand},
        {QStringLiteral("leftovers"), QStringLiteral("leftovers APP [--json]"),
         QStringLiteral("An application and the files it keeps elsewhere, with their sizes; uninstall leaves those marked unticked"), leftoversCommand},
        {QStringLiteral("uninstall"), QStringLiteral("uninstall APP... [--yes] [--keep PATH...]"),
         QStringLiteral("Remove applications and their files for good"), uninstallCommand},
        {QStringLiteral("volume"), QStringLiteral("volume [get [--json] | set V | mute | unmute]"), QStringLiteral("Output volume, V from 0 to 1"),
         volumeCommand},
        {QStringLiteral("brightness"), QStringLiteral("brightness [get | set B [--allow-off]]"), QStringLiteral("Display brightness, B from 0 to 1"),
         brightnessCommand},
        {QStringLiteral("switches"), QStringLiteral("switches [--json]"), QStringLiteral("Every switch with its state"), runSwitches},
        {QStringLiteral("switch"), QStringLiteral("switch NAME [on|off|toggle]"), QStringLiteral("Show or change one switch"), runSwitch},
        {QStringLiteral("keep-awake"), QStringLiteral("keep-awake [--seconds N]"),
         QStringLiteral("Keep the display awake until interrupted or for N seconds"), runKeepAwake},
        {QStringLiteral("startup"), QStringLiteral("startup [--json | add PATH | remove NAME|PATH|FILE]"),
         QStringLiteral("The login items; add or remove one"), runStartup},
        {QStringLiteral("about"), QStringLiteral("about [--json]"), QStringLiteral("System, model, processor, memory and serial number"),
         runAbout},
        {QStringLiteral("open"), QStringLiteral("open PLACE"),
         QStringLiteral("Open desktop|control|terminal|launcher|applications|documents|settings|disks|backup"), runOpen},
        {QStringLiteral("disks"), QStringLiteral("disks [--json]"), QStringLiteral("The volumes of the disk manager"), runDisks},
        {QStringLiteral("disk"), QStringLiteral("disk ACTION ID [TYPE] [NAME] [--yes]"),
         QStringLiteral("mount, unmount, eject, rename or format (erase) a volume"), runDisk},
        {QStringLiteral("scan"), QStringLiteral("scan [PATH] [--json] [--depth N]"),
         QStringLiteral("A folder's tree, largest first (default: Downloads; every level unless --depth N)"), scanCommand},
        {QStringLiteral("trash"), QStringLiteral("trash PATH..."), QStringLiteral("Move files and folders to the Trash"), trashCommand},
        {QStringLiteral("empty-trash"), QStringLiteral("empty-trash --yes"), QStringLiteral("Empty the Trash for good"), emptyTrashCommand},
    };
    return all;
}

} // namespace Cli

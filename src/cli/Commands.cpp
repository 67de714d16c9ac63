#include "cli/Commands.h"

namespace Cli {

const QList<Command>& commands()
{
    static const QList<Command> all{};
    return all;
}

} // namespace Cli

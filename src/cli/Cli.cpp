#include "cli/Cli.h"

#include "cli/Commands.h"
#include "shell/Diagnostics.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace Cli {

bool wantsCommandLine(const QStringList& arguments)
{
    static const QStringList commandLineOptions{QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("--help-all"),
                                                QStringLiteral("-v"), QStringLiteral("--version")};
    if (arguments.size() < 2)
        return false;
    const QString& first = arguments.at(1);
    return !first.startsWith(QLatin1Char('-')) || commandLineOptions.contains(first);
}

int run(const QStringList& arguments)
{
    QCommandLineParser parser;
    QString description = QStringLiteral("Zelvorn: one-click system switches and desktop tools.\n"
                                         "Started without a command it opens its window.\n\nCommands:\n");
    for (const Command& command : commands())
        description += QStringLiteral("  %1  %2\n").arg(command.usage, -34).arg(command.summary);
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("The command to run."), QStringLiteral("[command] [arguments...]"));
    // Options after the command belong to it.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(arguments)) {
        QTextStream(stderr) << parser.errorText() << '\n';
        return 1;
    }
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    const QStringList positional = parser.positionalArguments();
    if (parser.isSet(QStringLiteral("help")) || positional.isEmpty())
        parser.showHelp(0);

    // Standard output carries the command's answer alone.
    Diagnostics::setStandardOutputReserved(true);
    const QString name = positional.first();
    for (const Command& command : commands()) {
        if (command.name == name)
            return command.run(positional.mid(1));
    }
    QTextStream(stderr) << "zelvorn: unknown command \"" << name << "\" (see zelvorn --help)\n";
    return 1;
}

} // namespace Cli

/*
 * Turns the program's arguments into a usage message or one command's exit status. run() has Qt's
 * parser read the options that stand before the command, then looks up the first remaining word in
 * the table from commands() and hands the rest to that entry. The same table supplies the help
 * text, so a new entry shows up in both places.
 */
#include "cli/Cli.h"

#include "cli/Commands.h"
#include "base/Diagnostics.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace Cli {
namespace {

int usageError(const QCommandLineParser& parser, const QString& problem)
{
    QTextStream(stderr) << "zelvorn: " << problem << "\n\n" << parser.helpText();
    return kExitUsage;
}

} // namespace

bool wantsCommandLine(const QStringList& arguments)
{
    // A mistyped option must not open the window: the command line answers
    // for anything at all after the program name.
    return arguments.size() > 1;
}

int run(const QStringList& arguments)
{
    QCommandLineParser parser;
    QString description = QStringLiteral("Zelvorn: one-click system switches and desktop tools.\n"
                                         "Started without a command it opens its window.\n\nCommands:\n");
    // The usage is padded to 34 columns but not cut: "stats [--json]" has 14 characters and gets
    // 20 spaces.
    for (const Command& command : commands())
        description += QStringLiteral("  %1  %2\n").arg(command.usage, -34).arg(command.summary);
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("The command to run."), QStringLiteral("[command] [arguments...]"));
    // Options after the command belong to it.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // parse() only reports a failure, while process() would end the program with its own status
    // instead of kExitUsage.
    if (!parser.parse(arguments))
        return usageError(parser, parser.errorText());
    // showVersion() and showHelp() end the process, so with both options given the version wins.
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    const QStringList positional = parser.positionalArguments();
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(0);
    if (positional.isEmpty())
        return usageError(parser, QStringLiteral("no command given"));

    // Standard output carries the command's answer alone.
    Diagnostics::setStandardOutputReserved(true);
    const QString name = positional.first();
    for (const Command& command : commands()) {
        // "disk eject sdb1" reaches the handler as "eject sdb1".
        if (command.name == name)
            return command.run(positional.mid(1));
    }
    return usageError(parser, QStringLiteral("unknown command \"%1\"").arg(name));
}

} // namespace Cli

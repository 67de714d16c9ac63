/*
 * Runs two subcommands: one prints facts about the machine as JSON or as labelled lines, the other
 * opens a destination by name. Both check their arguments before doing any work, write usage and
 * errors to stderr, and return 1 on failure and 0 on success.
 */
#include "cli/AboutCommand.h"

#include "launchers/AboutThisMac.h"
#include "launchers/QuickVisit.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace Cli {
namespace {

// An unknown fact becomes null instead of being left out, so a reader of the JSON finds the same
// keys on every machine.
QJsonValue textOrNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QString textOrUnknown(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

int runAbout(const QStringList& arguments)
{
    // Matches a lone --json only; given twice, it is neither this nor an empty list and ends in
    // the usage text.
    const bool json = arguments == QStringList{QStringLiteral("--json")};
    if (!json && !arguments.isEmpty()) {
        QTextStream(stderr) << "usage: zelvorn about [--json]\n";
        return 1;
    }
    const MachineFacts facts = AboutThisMac::readFacts();
    const QString memory = AboutThisMac::memorySize(facts);
    QTextStream out(stdout);
    if (json) {
        const QJsonObject about{{QStringLiteral("osName"), textOrNull(facts.osName)}, {QStringLiteral("osVersion"), textOrNull(facts.osVersion)},
                                {QStringLiteral("model"), textOrNull(facts.model)},   {QStringLiteral("cpu"), textOrNull(facts.cpu)},
                                {QStringLiteral("memory"), textOrNull(memory)},       {QStringLiteral("serial"), textOrNull(facts.serialNumber)}};
        out << QJsonDocument(about).toJson(QJsonDocument::Indented);
        return 0;
    }
    out << "System: " << textOrUnknown(facts.osName) << '\n'
        << "Version: " << textOrUnknown(facts.osVersion) << '\n'
        << "Model: " << textOrUnknown(facts.model) << '\n'
        << "Processor: " << textOrUnknown(facts.cpu) << '\n'
        << "Memory: " << textOrUnknown(memory) << '\n'
        << "Serial number: " << textOrUnknown(facts.serialNumber) << '\n';
    return 0;
}

int runOpen(const QStringList& arguments)
{
    QTextStream err(stderr);
    // A wrong number of arguments and an unknown name both give null, so one usage message serves
    // for both.
    const QuickVisitRow* row = arguments.size() == 1 ? QuickVisit::rowNamed(arguments.first()) : nullptr;
    if (!row) {
        err << "usage: zelvorn open " << QuickVisit::commandNames().join(QLatin1Char('|')) << '\n';
        return 1;
    }
    const Result opened = QuickVisit::open(*row);
    if (!opened) {
        err << "zelvorn: cannot open " << row->commandName << ": " << opened.describe() << '\n';
        return 1;
    }
    return 0;
}

} // namespace Cli

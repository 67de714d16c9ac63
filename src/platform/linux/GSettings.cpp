/*
 * Reads and writes desktop settings by running the gsettings tool once per call and interpreting
 * its text output. Each public method ends in the local gsettings helper, with withDir adding the
 * schema folder where there is one; the typed getters and setBool convert around get and set.
 * Nothing is cached, so a read reflects the settings at that moment and blocks for as long as the
 * tool runs.
 */
#include "platform/linux/GSettings.h"

#include "base/Logging.h"
#include "base/runner/Runner.h"

#include <QStringList>

namespace {

// gsettings answers from a local database; anything slower is stuck.
constexpr int kTimeoutMs = 5000;

// The option has to precede the subcommand: "--schemadir DIR get SCHEMA KEY".
QStringList withDir(const QString& schemaDir, QStringList arguments)
{
    if (!schemaDir.isEmpty())
        arguments = QStringList{QStringLiteral("--schemadir"), schemaDir} + arguments;
    return arguments;
}

// The C locale keeps error messages untranslated, so logs read the same on every desktop.
CommandResult gsettings(const QStringList& arguments)
{
    RunOptions options;
    options.timeoutMs = kTimeoutMs;
    options.environment = {QStringLiteral("LC_ALL=C")};
    return RunCommand(QStringLiteral("gsettings"), arguments, options);
}

} // namespace

bool GSettings::hasKey(const QString& schema, const QString& key, const QString& schemaDir)
{
    const CommandResult result = gsettings(withDir(schemaDir, {QStringLiteral("list-keys"), schema}));
    // A missing schema and a tool that failed or timed out both count as "no such key".
    if (!result.succeeded())
        return false;
    const QStringList keys = QString::fromUtf8(result.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : keys) {
        // Whole lines are compared, so "color" does not match a key named "color-scheme".
        if (line.trimmed() == key)
            return true;
    }
    return false;
}

std::optional<QString> GSettings::get(const QString& schema, const QString& key, const QString& schemaDir)
{
    const CommandResult result = gsettings(withDir(schemaDir, {QStringLiteral("get"), schema, key}));
    if (!result.succeeded()) {
        // A missing schema is the normal answer on other desktops.
        qCDebug(lcSwitches).noquote() << "gsettings get" << schema << key << "failed:" << result.outcome(QStringLiteral("gsettings")).describe();
        return std::nullopt;
    }
    return QString::fromUtf8(result.output).trimmed();
}

std::optional<bool> GSettings::getBool(const QString& schema, const QString& key, const QString& schemaDir)
{
    // get has already logged a failure, so none is logged here; a value of another type does get a
    // warning.
    const std::optional<QString> value = get(schema, key, schemaDir);
    if (!value)
        return std::nullopt;
    if (*value == QLatin1String("true"))
        return true;
    if (*value == QLatin1String("false"))
        return false;
    qCWarning(lcSwitches).noquote() << schema << key << "is not a boolean:" << *value;
    return std::nullopt;
}

std::optional<QString> GSettings::getString(const QString& schema, const QString& key)
{
    std::optional<QString> value = get(schema, key);
    // The length test matters for a lone quote, which both starts and ends with one.
    // "'prefer-dark'" becomes "prefer-dark"; text without the quotes is returned unchanged.
    if (value && value->size() >= 2 && value->startsWith(QLatin1Char('\'')) && value->endsWith(QLatin1Char('\'')))
        *value = value->mid(1, value->size() - 2);
    return value;
}

Result GSettings::set(const QString& schema, const QString& key, const QString& value, const QString& schemaDir)
{
    const QString what = QStringLiteral("gsettings set %1 %2").arg(schema, key);
    // A failure is logged here and also returned, so callers need not log it again.
    return gsettings(withDir(schemaDir, {QStringLiteral("set"), schema, key, value})).outcome(what).warnIfFailed(lcSwitches(), "switch");
}

Result GSettings::setBool(const QString& schema, const QString& key, bool value, const QString& schemaDir)
{
    return set(schema, key, value ? QStringLiteral("true") : QStringLiteral("false"), schemaDir);
}

#include "platform/linux/GSettings.h"

#include "shell/Logging.h"
#include "shell/runner/Runner.h"

namespace {

// gsettings answers from a local database; anything slower is stuck.
constexpr int kTimeoutMs = 5000;

CommandResult gsettings(const QStringList& arguments)
{
    RunOptions options;
    options.timeoutMs = kTimeoutMs;
    options.environment = {QStringLiteral("LC_ALL=C")};
    return RunCommand(QStringLiteral("gsettings"), arguments, options);
}

QString describe(const CommandResult& result)
{
    if (!result.started)
        return QStringLiteral("gsettings could not be started");
    const QString error = QString::fromUtf8(result.errorOutput).trimmed();
    return error.isEmpty() ? QStringLiteral("exit status %1").arg(result.exitCode) : error;
}

} // namespace

bool GSettings::hasKey(const QString& schema, const QString& key)
{
    const CommandResult result = gsettings({QStringLiteral("list-keys"), schema});
    if (!result.succeeded())
        return false;
    const QStringList keys = QString::fromUtf8(result.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : keys) {
        if (line.trimmed() == key)
            return true;
    }
    return false;
}

std::optional<QString> GSettings::get(const QString& schema, const QString& key)
{
    const CommandResult result = gsettings({QStringLiteral("get"), schema, key});
    if (!result.succeeded()) {
        // A missing schema is the normal answer on other desktops.
        qCDebug(lcSwitches).noquote() << "gsettings get" << schema << key << "failed:" << describe(result);
        return std::nullopt;
    }
    return QString::fromUtf8(result.output).trimmed();
}

std::optional<bool> GSettings::getBool(const QString& schema, const QString& key)
{
    const std::optional<QString> value = get(schema, key);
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
    if (value && value->size() >= 2 && value->startsWith(QLatin1Char('\'')) && value->endsWith(QLatin1Char('\'')))
        *value = value->mid(1, value->size() - 2);
    return value;
}

bool GSettings::set(const QString& schema, const QString& key, const QString& value)
{
    const CommandResult result = gsettings({QStringLiteral("set"), schema, key, value});
    if (!result.succeeded()) {
        qCWarning(lcSwitches).noquote() << "gsettings set" << schema << key << value << "failed:" << describe(result);
        return false;
    }
    return true;
}

bool GSettings::setBool(const QString& schema, const QString& key, bool value)
{
    return set(schema, key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

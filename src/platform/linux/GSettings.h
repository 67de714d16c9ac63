#pragma once

#include "base/Result.h"

#include <QString>

#include <optional>

// Desktop settings through the gsettings tool, so that whichever backend the
// session uses (dconf, or the key file that tests select) is honoured. A
// schema that an extension ships in its own folder is reached with that
// folder as schemaDir; an empty one means the installed schemas.
class GSettings {
public:
    // Whether the schema is installed and has the key.
    static bool hasKey(const QString& schema, const QString& key, const QString& schemaDir = {});
    // The value in GVariant text form ("true", "'prefer-dark'"); std::nullopt
    // when the schema or key is missing or the tool fails.
    static std::optional<QString> get(const QString& schema, const QString& key, const QString& schemaDir = {});
    static std::optional<bool> getBool(const QString& schema, const QString& key, const QString& schemaDir = {});
    // A string value without its GVariant quotes.
    static std::optional<QString> getString(const QString& schema, const QString& key);
    // value in GVariant text form.
    static Result set(const QString& schema, const QString& key, const QString& value, const QString& schemaDir = {});
    static Result setBool(const QString& schema, const QString& key, bool value, const QString& schemaDir = {});
};

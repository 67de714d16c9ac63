#pragma once

#include <QString>

#include <optional>

// Desktop settings through the gsettings tool, so that whichever backend the
// session uses (dconf, or the key file that tests select) is honoured.
class GSettings {
public:
    // Whether the schema is installed and has the key.
    static bool hasKey(const QString& schema, const QString& key);
    // The value in GVariant text form ("true", "'prefer-dark'"); std::nullopt
    // when the schema or key is missing or the tool fails.
    static std::optional<QString> get(const QString& schema, const QString& key);
    static std::optional<bool> getBool(const QString& schema, const QString& key);
    // A string value without its GVariant quotes.
    static std::optional<QString> getString(const QString& schema, const QString& key);
    // value in GVariant text form; true when written.
    static bool set(const QString& schema, const QString& key, const QString& value);
    static bool setBool(const QString& schema, const QString& key, bool value);
};

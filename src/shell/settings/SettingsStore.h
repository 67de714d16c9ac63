#pragma once

#include "shell/settings/PropertyList.h"

#include <QFont>
#include <QString>
#include <QVariant>

// The settings file "StringMessage.plist": a property-list dictionary read
// whole on every access (nothing is cached) and rewritten whole on every
// write, so a write keeps every other key as it was on disk. It lives in the
// user's config folder and is seeded from the shipped copy at start.
namespace SettingsStore {

QString path();
// Copies the shipped file into place when there is none yet.
void seedFromBundle();

// Empty when the file is missing or unreadable (ok false).
QVariantMap load(bool* ok = nullptr);
// Invalid when the key or the file is missing.
QVariant value(const QString& key);
// A missing file or one that does not load is left alone: nothing is written.
// A binary file stays binary.
bool setValue(const QString& key, const QVariant& value,
              PropertyList::WriteMode mode = PropertyList::WriteMode::Atomic);

// Dictionary read semantics: a string value or null; a boolean (false when
// missing); an integer from a number or numeric text (0 when missing).
QString stringValue(const QString& key);
bool boolValue(const QVariant& value);
qint64 integerValue(const QVariant& value);

} // namespace SettingsStore

// Typeface names kept in the settings file.
namespace PublicUtilities {

void writRegularFont(const QFont& font);
void writLightFont(const QFont& font);
void writBoldFont(const QFont& font);
QString getRegularFontName();
QString getLightFontName();
QString getBoldFontName();

} // namespace PublicUtilities

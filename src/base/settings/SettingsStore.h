#pragma once

#include "base/settings/PropertyList.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>

// The settings file "StringMessage.plist": a property-list dictionary read
// whole on every access (nothing is cached) and rewritten whole on every
// write, so a write keeps every other key as it was on disk. It lives in the
// user's config folder and is seeded from the shipped copy at start.
namespace SettingsStore {

QString path();
// Where a file that did not parse is moved aside.
QString brokenPath();
// Brings the user's copy up to the shipped one and this build's update
// addresses, at every start: a missing file is created; a file that does not
// parse is moved to brokenPath() and replaced by a fresh one; otherwise the
// keys the program owns (version, build, addresses) take the shipped values
// while the user's own keys (userKeys()) keep theirs. An update address this
// build does not name is removed, so an old one is never used.
void seedFromBundle();
// The keys the user's use writes: "IsFristTime", the typefaces, "openNight".
const QStringList& userKeys();
// "IniURL" (the published update information), "UpdateURL" (the download
// page) and "InstallURL" (where the first-run report goes) below an update
// server; none for an empty one.
QVariantMap updateAddresses(const QString& server);
// Those of the server this build was made for (ZELVORN_UPDATE_URL).
QVariantMap builtUpdateAddresses();

// Empty when the file is missing or unreadable (ok false).
QVariantMap load(bool* ok = nullptr);
// Invalid when the key or the file is missing.
QVariant value(const QString& key);
// A missing file or one that does not load is left alone: nothing is written.
// A binary file stays binary. Every key is written atomically.
bool setValue(const QString& key, const QVariant& value);

// Dictionary read semantics: a string value or null; a boolean (false when
// missing); an integer from a number or numeric text (0 when missing, and
// for a number no integer can hold: not finite or out of range).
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

/*
 * Locates, seeds, reads and rewrites the user's settings dictionary, and turns loosely typed
 * values into strings, booleans and integers. At start seedFromBundle() merges the shipped copy
 * and the built-in update addresses into the user's file. After that, each read loads the file
 * from disk and each write loads it, changes one key and stores the whole dictionary in the format
 * it was found in. The font functions at the end are thin wrappers that keep typeface names under
 * three fixed keys.
 */
#include "base/settings/SettingsStore.h"

#include "base/HostFacts.h"
#include "base/Logging.h"
#include "base/settings/Typefaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>
#include <limits>

namespace SettingsStore {

QString path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Zelvorn/StringMessage.plist");
}

QString brokenPath()
{
    return path() + QStringLiteral(".broken");
}

const QStringList& userKeys()
{
    // Membership decides who wins in seedFromBundle(): a key listed here keeps the user's value,
    // while one left out is overwritten by the shipped value at each start.
    static const QStringList keys{QStringLiteral("IsFristTime"), QStringLiteral("FontRegular"), QStringLiteral("FontLight"),
                                  QStringLiteral("FontBold"), QStringLiteral("openNight")};
    return keys;
}

namespace {

// Each update address and what follows the server in it.
const QList<QPair<QString, QString>>& addressPaths()
{
    // The last entry adds nothing, so its address is the bare server. seedFromBundle() also walks
    // this list to find addresses to drop, so a key added here takes part in both steps.
    static const QList<QPair<QString, QString>> paths{{QStringLiteral("IniURL"), QStringLiteral("/update/Zelvorn.plist")},
                                                      {QStringLiteral("UpdateURL"), QStringLiteral("/download/")},
                                                      {QStringLiteral("InstallURL"), QString()}};
    return paths;
}

} // namespace

QVariantMap updateAddresses(const QString& server)
{
    // Trailing slashes go because each suffix brings its own: "host//" becomes "host" and then
    // "host/download/". Text made only of spaces or slashes ends up empty and yields no addresses.
    QString base = server.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QVariantMap addresses;
    if (base.isEmpty())
        return addresses;
    for (const auto& [key, path] : addressPaths())
        addresses.insert(key, base + path);
    return addresses;
}

QVariantMap builtUpdateAddresses()
{
    // The macro has to expand to a string literal, since QStringLiteral works at compile time.
    return updateAddresses(QStringLiteral(ZELVORN_UPDATE_URL));
}

// Both inputs are checked before the user's file is touched, so a missing or unreadable shipped
// copy leaves that file as it is.
void seedFromBundle()
{
    const QString target = path();
    const QString shipped = HostFacts::resourcePath(QStringLiteral("StringMessage"), QStringLiteral("plist"));
    if (shipped.isNull()) {
        qCWarning(lcSettings).noquote() << "No shipped StringMessage.plist";
        return;
    }
    bool shippedOk = false;
    QVariantMap fresh = PropertyList::readDictionary(shipped, nullptr, &shippedOk);
    if (!shippedOk) {
        qCWarning(lcSettings).noquote() << "The shipped" << shipped << "does not parse";
        return;
    }
    const QVariantMap addresses = builtUpdateAddresses();
    // Inserting a map replaces values under equal keys, so the built-in addresses win over those
    // in the shipped file.
    fresh.insert(addresses);
    // The folder may not exist on a first start, and both the merge and the creation below write
    // into it.
    QDir().mkpath(QFileInfo(target).path());

    if (QFileInfo::exists(target)) {
        PropertyList::Format format = PropertyList::Format::Xml;
        bool ok = false;
        // The format found here is handed back to the writer, so a binary file is not turned into
        // XML by the merge.
        const QVariantMap current = PropertyList::readDictionary(target, &format, &ok);
        if (ok) {
            // Keys the user never set, and keys no longer shipped, stay too.
            QVariantMap merged = current;
            for (auto it = fresh.constBegin(); it != fresh.constEnd(); ++it) {
                // A shipped "openNight" is taken only when the user's file has none; a key outside
                // userKeys() is replaced whether or not it is there.
                if (!userKeys().contains(it.key()) || !current.contains(it.key()))
                    merged.insert(it.key(), it.value());
            }
            // Earlier builds shipped a placeholder server.
            for (const auto& address : addressPaths()) {
                // Runs after the merge so that it also drops an address the shipped file has just
                // supplied. With no server built in, addresses is empty and every address key
                // goes.
                if (!addresses.contains(address.first))
                    merged.remove(address.first);
            }
            // The comparison spares the disk a rewrite on starts where nothing differs.
            if (merged != current && !PropertyList::writeDictionary(target, merged, format))
                qCWarning(lcSettings).noquote() << "Cannot bring" << target << "up to the shipped settings";
            return;
        }
        // Nothing could ever be written to it again: keep it for whoever
        // wants to look, and start over.
        QFile::remove(brokenPath());
        // If the move fails the function stops here, so the unparsed file is not overwritten by
        // the fresh one.
        if (!QFile::rename(target, brokenPath())) {
            qCWarning(lcSettings).noquote() << "Settings file" << target << "does not parse and cannot be moved aside";
            return;
        }
        qCWarning(lcSettings).noquote() << "Settings file" << target << "did not parse; moved to" << brokenPath() << "and seeded afresh";
    }
    // Reached when there was no file or the broken one has been moved away.
    if (!PropertyList::writeDictionary(target, fresh, PropertyList::Format::Xml)) {
        qCWarning(lcSettings).noquote() << "Cannot create" << target;
        return;
    }
    // Narrows a newly created file to its owner; the merge path above returns before this.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QVariantMap load(bool* ok)
{
    return PropertyList::readDictionary(path(), nullptr, ok);
}

QVariant value(const QString& key)
{
    return load().value(key);
}

bool setValue(const QString& key, const QVariant& value)
{
    // The whole dictionary is loaded first because the write replaces the whole file. Going on
    // after a failed load would store this one key and lose the others.
    const QString file = path();
    PropertyList::Format format = PropertyList::Format::Xml;
    bool ok = false;
    QVariantMap dictionary = PropertyList::readDictionary(file, &format, &ok);
    if (!ok) {
        qCWarning(lcSettings).noquote() << "Settings file" << file << "did not load; not writing" << key;
        return false;
    }
    dictionary.insert(key, value);
    return PropertyList::writeDictionary(file, dictionary, format);
}

QString stringValue(const QString& key)
{
    const QVariant v = value(key);
    // The type is compared exactly, so a number or boolean under the key gives a null string and
    // not its text form.
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

bool boolValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        // Text reads true when it starts with Y, T or a non-zero digit.
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return false;
        // "yes", "True" and "1" read true; "no", "0" and also "-1" read false, as only the first
        // character counts.
        const QChar first = text.at(0).toUpper();
        return first == QLatin1Char('Y') || first == QLatin1Char('T') || (first >= QLatin1Char('1') && first <= QLatin1Char('9'));
    }
    case QMetaType::Double:
        return value.toDouble() != 0.0;
    default:
        // Integers land here, and a missing value reads false.
        return value.canConvert<qint64>() && value.toLongLong() != 0;
    }
}

qint64 integerValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: {
        // Leading number of the text, like a dictionary's integer read.
        const QString text = value.toString().trimmed();
        // Takes an optional sign and the digits after it: "12abc" gives 12 and "-3.7" gives -3.
        // Text with no leading digits, or too many for qint64, gives 0 because toLongLong()
        // returns 0 on failure.
        qsizetype end = 0;
        if (end < text.size() && (text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+')))
            ++end;
        while (end < text.size() && text[end].isDigit())
            ++end;
        return text.left(end).toLongLong();
    }
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Double: {
        // Converting NaN or 1e300 to an integer is undefined: such a number
        // reads like a missing one.
        const double number = value.toDouble();
        // The bounds sit just inside the qint64 limits of about 9.22e18, so the cast below is
        // defined. It cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
        if (!std::isfinite(number) || number >= 9.2e18 || number <= -9.2e18)
            return 0;
        return qint64(number);
    }
    case QMetaType::ULongLong:
        // An unsigned value above the signed maximum would wrap to a negative number, so it reads
        // as 0.
        return value.toULongLong() > quint64(std::numeric_limits<qint64>::max()) ? 0 : value.toLongLong();
    default:
        return value.isValid() ? value.toLongLong() : 0;
    }
}

} // namespace SettingsStore

namespace PublicUtilities {

void writRegularFont(const QFont& font)
{
    SettingsStore::setValue(QStringLiteral("FontRegular"), Typefaces::fontName(font));
}

void writLightFont(const QFont& font)
{
    SettingsStore::setValue(QStringLiteral("FontLight"), Typefaces::fontName(font));
}

void writBoldFont(const QFont& font)
{
    SettingsStore::setValue(QStringLiteral("FontBold"), Typefaces::fontName(font));
}

QString getRegularFontName()
{
    // Null when the key is missing or holds no string, which Typefaces answers with the default
    // family.
    return SettingsStore::stringValue(QStringLiteral("FontRegular"));
}

QString getLightFontName()
{
    return SettingsStore::stringValue(QStringLiteral("FontLight"));
}

QString getBoldFontName()
{
    return SettingsStore::stringValue(QStringLiteral("FontBold"));
}

} // namespace PublicUtilities

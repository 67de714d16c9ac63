/*
 * Reads and changes single keys of the user's settings file. Reads go from value through load to
 * the property-list reader, so they see what is on disk at that moment; setValue reads the file,
 * changes one key and writes the dictionary back. seedFromBundle has to run before the first
 * write, because setValue refuses to create the file. The font helpers at the end store typeface
 * names through the same calls.
 */
#include "shell/settings/SettingsStore.h"

#include "shell/HostFacts.h"
#include "shell/Logging.h"
#include "shell/settings/Typefaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace SettingsStore {

QString path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Zelvorn/StringMessage.plist");
}

void seedFromBundle()
{
    const QString target = path();
    if (QFileInfo::exists(target))
        return;
    const QString shipped = HostFacts::resourcePath(QStringLiteral("StringMessage"), QStringLiteral("plist"));
    if (shipped.isNull()) {
        qCWarning(lcSettings).noquote() << "No shipped StringMessage.plist";
        return;
    }
    QDir().mkpath(QFileInfo(target).path());
    if (!QFile::copy(shipped, target)) {
        qCWarning(lcSettings).noquote() << "Cannot create" << target;
        return;
    }
    // QFile::copy carries over the permissions of the shipped file, which may be read-only. The
    // copy must be writable, and it is kept private to the user.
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

bool setValue(const QString& key, const QVariant& value, PropertyList::WriteMode mode)
{
    const QString file = path();
    PropertyList::Format format = PropertyList::Format::Xml;
    bool ok = false;
    QVariantMap dictionary = PropertyList::readDictionary(file, &format, &ok);
    // Going on with an empty dictionary would replace the whole file with this one key.
    if (!ok) {
        qCWarning(lcSettings).noquote() << "Settings file" << file << "did not load; not writing" << key;
        return false;
    }
    dictionary.insert(key, value);
    return PropertyList::writeDictionary(file, dictionary, format, mode);
}

QString stringValue(const QString& key)
{
    const QVariant v = value(key);
    // A number or boolean gives a null string here, not its text form.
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
        const QChar first = text.at(0).toUpper();
        // Just the first character after trimming counts: "yes" and "1" read true, "on", "-1" and
        // "01" read false.
        return first == QLatin1Char('Y') || first == QLatin1Char('T') || (first >= QLatin1Char('1') && first <= QLatin1Char('9'));
    }
    case QMetaType::Double:
        // Compared as a double, because 0.4 would become 0 on the way through an integer.
        return value.toDouble() != 0.0;
    default:
        // An invalid value, as for a missing key, cannot be converted and reads false.
        return value.canConvert<qint64>() && value.toLongLong() != 0;
    }
}

qint64 integerValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: {
        // Leading number of the text, like a dictionary's integer read.
        const QString text = value.toString().trimmed();
        qsizetype end = 0;
        if (end < text.size() && (text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+')))
            ++end;
        while (end < text.size() && text[end].isDigit())
            ++end;
        // "12px" gives 12 and "-7 days" gives -7. Text without a leading number, or a number too
        // large for 64 bits, gives 0.
        return text.left(end).toLongLong();
    }
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Double:
        // The cast cuts towards zero, so 2.9 gives 2, where QVariant's own conversion would round
        // to 3.
        return qint64(value.toDouble());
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

// Null when the key is missing or does not hold a string.
QString getRegularFontName()
{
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

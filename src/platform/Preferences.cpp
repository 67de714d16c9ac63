/*
 * Reads and writes the user's settings through a QSettings opened for each call, so nothing is
 * held between calls and writes are synced before returning.
 */
#include "platform/Preferences.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

QSettings open(const QString& path)
{
#ifdef Q_OS_MACOS
    // The native store is found by organisation and application name, so filePath() has no effect
    // here.
    Q_UNUSED(path);
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zelvorn"), QStringLiteral("Zelvorn"));
#else
    return QSettings(path, QSettings::IniFormat);
#endif
}

} // namespace

QString Preferences::filePath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Zelvorn/Zelvorn.conf");
}

QVariant Preferences::objectForKey(const QString& key) const
{
    QSettings settings = open(filePath());
    // A missing key gives an invalid QVariant.
    return settings.value(key);
}

void Preferences::setObject(const QString& key, const QVariant& value)
{
    QSettings settings = open(filePath());
    settings.setValue(key, value);
    settings.sync();
}

void Preferences::removeObject(const QString& key)
{
    QSettings settings = open(filePath());
    // QSettings also removes the keys below this one.
    settings.remove(key);
    settings.sync();
}

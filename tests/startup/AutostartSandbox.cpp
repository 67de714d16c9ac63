/*
 * Writes and reads desktop entries under the sandbox, while the environment set at construction
 * points the search for machine-wide entries there too.
 */
#include "AutostartSandbox.h"

#include <QFile>

AutostartSandbox::AutostartSandbox()
{
    setEnv("XDG_CONFIG_DIRS", path(QStringLiteral("xdg")));
    setEnv("XDG_CURRENT_DESKTOP", QStringLiteral("KDE"));
}

QString AutostartSandbox::writeUserEntry(const QString& fileName, const QByteArray& lines)
{
    // The given lines follow the fixed header, so they belong to the [Desktop Entry] group.
    return writeFile(QStringLiteral("config/autostart/") + fileName, "[Desktop Entry]\nType=Application\n" + lines);
}

QString AutostartSandbox::writeSystemEntry(const QString& fileName, const QByteArray& lines)
{
    return writeFile(QStringLiteral("xdg/autostart/") + fileName, "[Desktop Entry]\nType=Application\n" + lines);
}

QByteArray AutostartSandbox::userEntry(const QString& fileName) const
{
    QFile file(userFolder() + QLatin1Char('/') + fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

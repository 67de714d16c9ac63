#include "platform/linux/LinuxLoginItems.h"

#include "shell/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

QString LinuxLoginItems::installedApplication()
{
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("applications/zelvorn.desktop"));
}

bool LinuxLoginItems::appendItem(const QString& applicationPath)
{
    QFile source(applicationPath);
    if (!source.open(QIODevice::ReadOnly)) {
        qCWarning(lcShell).noquote() << "Cannot read" << applicationPath;
        return false;
    }
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    const QString target = dir + QLatin1Char('/') + QFileInfo(applicationPath).fileName();
    // An entry that exists already is the user's choice (it may be masked).
    if (QFileInfo::exists(target))
        return true;
    QDir().mkpath(dir);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(source.readAll());
    return file.commit();
}

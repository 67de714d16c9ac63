#include "platform/linux/LinuxSystemInfo.h"

#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QUuid>

namespace {

// This program's application id for machine-id derived identifiers.
const QByteArray kApplicationId = QUuid(QStringLiteral("8f3c2a6e-4b1d-4e7a-9c5f-2d7b1e0a6c34")).toRfc4122();

QByteArray readTrimmed(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

} // namespace

bool LinuxSystemInfo::systemVersion(quint32& major, quint32& minor, quint32& bugFix, long& errorCode)
{
    major = 15;
    minor = 0;
    bugFix = 0;
    errorCode = 0;
    return true;
}

QString LinuxSystemInfo::userPicturePath()
{
    const QString accounts = QStringLiteral("/var/lib/AccountsService/icons/") + loginName();
    for (const QString& path : {accounts, QDir::homePath() + QStringLiteral("/.face")}) {
        if (QFileInfo(path).isFile() && QFileInfo(path).isReadable())
            return path;
    }
    return {};
}

QString LinuxSystemInfo::appSpecificId(const QByteArray& machineIdHex, const QByteArray& applicationId)
{
    const QByteArray key = QByteArray::fromHex(machineIdHex);
    if (machineIdHex.size() != 32 || key.size() != 16)
        return {};
    QByteArray digest = QMessageAuthenticationCode::hash(applicationId, key, QCryptographicHash::Sha256).left(16);
    digest[6] = char((digest[6] & 0x0F) | 0x40);
    digest[8] = char((digest[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(digest).toString(QUuid::WithoutBraces).toUpper();
}

SystemInfo::HardwareUuid LinuxSystemInfo::hardwareUuid()
{
    HardwareUuid result;
    const QByteArray product = readTrimmed(platform_.sysRoot() + QStringLiteral("/class/dmi/id/product_uuid"));
    if (!QUuid::fromString(QLatin1String(product)).isNull()) {
        result.serviceFound = true;
        result.uuid = QString::fromLatin1(product).toUpper();
        return result;
    }
    const QByteArray machineId = readTrimmed(QStringLiteral("/etc/machine-id"));
    result.serviceFound = !machineId.isEmpty();
    result.uuid = appSpecificId(machineId, kApplicationId);
    return result;
}

#include "update/InstallRequest.h"

#include "platform/Platform.h"
#include "platform/SystemInfo.h"
#include "base/Logging.h"
#include "update/Http.h"
#include "update/QBLinkUrl.h"

namespace InstallRequest {

QString getOrCreateUID()
{
    const SystemInfo::HardwareUuid found = Platform::current().systemInfo().hardwareUuid();
    if (!found.serviceFound) {
        qCWarning(lcUpdate).noquote() << "The machine's identity cannot be found";
        return {};
    }
    if (found.uuid.isNull())
        qCWarning(lcUpdate).noquote() << "The machine's identifier cannot be read";
    return found.uuid;
}

QUrl installUrl(const QString& uid)
{
    const QString base = QBLinkUrl::GetUrl(QStringLiteral("InstallURL"));
    const QString text = base + QStringLiteral("/userinfo.php?uid=%1&ptype=Zelvorn&install=1").arg(uid.isNull() ? QStringLiteral("(null)") : uid);
    // Characters a query may not hold are percent-encoded; the separators stay.
    return QUrl::fromEncoded(QUrl::toPercentEncoding(text, "/:?&=@!$'()*+,;-._~"), QUrl::StrictMode);
}

QString printableExcerpt(const QByteArray& body)
{
    const QString text = QString::fromUtf8(body);
    QString excerpt;
    for (const QChar c : text) {
        if (excerpt.size() == kLoggedCharacters)
            break;
        if (c.isPrint())
            excerpt += c;
    }
    return excerpt;
}

void sendInstallRequest()
{
    // A build without an update server of its own (a distribution's) has
    // no one to tell.
    if (QBLinkUrl::GetUrl(QStringLiteral("InstallURL")).isNull()) {
        qCDebug(lcUpdate).noquote() << "No first-run report: this build names no update server";
        return;
    }
    const QString uid = getOrCreateUID();
    const Http::Response response = Http::getBlocking(installUrl(uid), kTimeoutMs, kMaxReplyBytes);
    if (!response.ok && !response.tooLarge) {
        // Network errors quote the address, identifier and all.
        QString error = response.error;
        if (!uid.isEmpty())
            error.replace(uid, QStringLiteral("…"), Qt::CaseInsensitive);
        qCWarning(lcUpdate).noquote() << QStringLiteral("The first-run report was not delivered: %1").arg(error);
        return;
    }
    const QString length = response.tooLarge ? QStringLiteral("more than %1").arg(kMaxReplyBytes) : QString::number(response.body.size());
    qCInfo(lcUpdate).noquote() << QStringLiteral("The first-run report was answered: HTTP %1, %2 bytes: %3")
                                      .arg(response.status)
                                      .arg(length, printableExcerpt(response.body));
}

} // namespace InstallRequest

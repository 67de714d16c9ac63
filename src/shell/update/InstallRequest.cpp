/*
 * Builds one address from the hardware UUID, fetches it and logs what came back.
 * sendInstallRequest runs the chain: getOrCreateUID, installUrl, then Http::getBlocking, which
 * holds the caller until the request ends. Nothing is returned or retried; success and failure
 * both end in the log.
 */
#include "shell/update/InstallRequest.h"

#include "platform/Platform.h"
#include "platform/SystemInfo.h"
#include "shell/Logging.h"
#include "shell/update/Http.h"
#include "shell/update/QBLinkUrl.h"

namespace InstallRequest {

QString getOrCreateUID()
{
    const SystemInfo::HardwareUuid found = Platform::current().systemInfo().hardwareUuid();
    if (!found.serviceFound) {
        qCWarning(lcUpdate).noquote() << "❌ 无法找到 IOPlatformExpertDevice 服务";
        return {};
    }
    // Still returned after the warning: installUrl writes a null UUID as "(null)".
    if (found.uuid.isNull())
        qCWarning(lcUpdate).noquote() << "❌ 无法读取硬件 UUID 属性";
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
        // Counts kept characters, so skipped control characters do not use up the limit.
        if (excerpt.size() == kLoggedCharacters)
            break;
        if (c.isPrint())
            excerpt += c;
    }
    return excerpt;
}

void sendInstallRequest()
{
    const QUrl url = installUrl(getOrCreateUID());
    const Http::Response response = Http::getBlocking(url, kTimeoutMs, kMaxReplyBytes);
    // A cut-off reply has ok false too, yet its first bytes can still be logged.
    if (!response.ok && !response.tooLarge) {
        qCWarning(lcUpdate).noquote() << QStringLiteral("请求失败: %1").arg(response.error);
        return;
    }
    const QString length = response.tooLarge ? QStringLiteral("more than %1").arg(kMaxReplyBytes) : QString::number(response.body.size());
    // The length and the excerpt are filled in together, so a "%3" inside the reply is not taken
    // for a placeholder.
    qCInfo(lcUpdate).noquote() << QStringLiteral("响应: HTTP %1, %2 bytes: %3").arg(response.status).arg(length, printableExcerpt(response.body));
}

} // namespace InstallRequest

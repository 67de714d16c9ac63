#include "update/UpdateCheck.h"

#include "platform/Platform.h"
#include "platform/Reachability.h"
#include "platform/Workspace.h"
#include "base/Logging.h"
#include "base/settings/PropertyList.h"
#include "base/settings/SettingsStore.h"
#include "update/Http.h"
#include "update/QBLinkUrl.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QUrl>

#include <cmath>

namespace UpdateCheck {

void openUpdatePage()
{
    const QString address = QBLinkUrl::GetUrl(QStringLiteral("UpdateURL"));
    if (!address.isNull())
        Platform::current().workspace().openURL(QUrl(address));
}

bool isCanBeUseNetWork()
{
    return Platform::current().reachability().isReachable(QBLinkUrl::GetUrl(QStringLiteral("ReachabilityHost")));
}

std::optional<QVariantMap> downloadVersionInfo()
{
    const QString address = QBLinkUrl::GetUrl(QStringLiteral("IniURL"));
    if (address.isNull())
        return std::nullopt;
    const Http::Response response = Http::get(QUrl(address), kDownloadTimeoutMs, kMaxReplyBytes);
    if (!response.ok) {
        qCInfo(lcUpdate).noquote() << "Update information not available:" << response.error;
        return std::nullopt;
    }
    const QVariant parsed = PropertyList::parse(response.body);
    if (parsed.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return parsed.toMap();
}

FetchResult fetch()
{
    FetchResult result;
    result.hasServer = !QBLinkUrl::GetUrl(QStringLiteral("IniURL")).isNull();
    if (!result.hasServer)
        return result;
    result.networkUsable = isCanBeUseNetWork();
    if (result.networkUsable)
        result.offered = downloadVersionInfo();
    return result;
}

UpdateOutcome outcomeOf(const FetchResult& fetched, const QFont& noteFont)
{
    if (!fetched.hasServer) {
        UpdateOutcome outcome;
        outcome.area = UpdateOutcome::Area::FromPackageManager;
        return outcome;
    }
    if (!fetched.networkUsable) {
        UpdateOutcome outcome;
        outcome.area = UpdateOutcome::Area::NoNetwork;
        return outcome;
    }
    const qint64 installed = SettingsStore::integerValue(SettingsStore::value(QStringLiteral("VersionCheck")));
    return whatIsNewVersionDiff(fetched.offered, installed, noteFont);
}

qreal heightForStringDrawing(const QString& text, const QFont& font, qreal width)
{
    const QFontMetricsF metrics(font);
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
}

std::optional<qint64> buildNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value.toLongLong();
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::abs(number) >= 9.2e18)
            return std::nullopt;
        return qint64(number);
    }
    case QMetaType::QString: {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

UpdateOutcome whatIsNewVersionDiff(const std::optional<QVariantMap>& offered, qint64 installed, const QFont& noteFont)
{
    UpdateOutcome outcome;
    const std::optional<qint64> published = offered ? buildNumber(offered->value(QStringLiteral("VersionCheck"))) : std::nullopt;
    // Nothing usable came back: that is not "no update".
    if (!published) {
        outcome.area = UpdateOutcome::Area::CheckFailed;
        return outcome;
    }
    if (*published <= installed) {
        outcome.area = UpdateOutcome::Area::NoUpdate;
        return outcome;
    }
    outcome.area = UpdateOutcome::Area::NewVersion;
    outcome.message = QCoreApplication::translate("UpdateCheck", "Zelvorn%1已经上线。是否立即下载？").arg(offered->value(QStringLiteral("Version")).toString());

    QVariantMap notes = *offered;
    notes.remove(QStringLiteral("VersionCheck"));
    notes.remove(QStringLiteral("Version"));
    // Notes are numbered from 1 without gaps; anything else is not a note.
    for (int k = 1; k <= kMaxNotesShown && notes.contains(QString::number(k)); ++k) {
        UpdateOutcome::Note note;
        note.number = k;
        note.text = notes.value(QString::number(k)).toString();
        note.line = QStringLiteral("%1:%2").arg(k).arg(note.text);
        note.measured = heightForStringDrawing(note.text, noteFont, 200);
        outcome.notes << note;
    }
    qreal total = 0;
    for (const UpdateOutcome::Note& note : std::as_const(outcome.notes))
        total += qMax<qreal>(30, note.measured);
    outcome.contentHeight = qMax<qreal>(140, total);
    qreal top = 0;
    for (UpdateOutcome::Note& note : outcome.notes) {
        note.height = qMax<qreal>(25, note.measured);
        note.top = top;
        top += note.height;
    }
    return outcome;
}

} // namespace UpdateCheck

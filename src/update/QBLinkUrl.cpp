#include "update/QBLinkUrl.h"

#include "base/settings/SettingsStore.h"

QString QBLinkUrl::GetUrl(const QString& key)
{
    return SettingsStore::stringValue(key);
}

QString QBLinkUrl::webPage(const QString& path)
{
    const QString host = GetUrl(QStringLiteral("WebURL"));
    if (host.isNull())
        return {};
    return host + path;
}

#include "platform/macos/MacLoginItems.h"

#include "platform/Platform.h"
#include "platform/ScriptHost.h"

#include <QFileInfo>

QString MacLoginItems::installedApplication()
{
    const QString app = QStringLiteral("/Applications/Zelvorn.app");
    return QFileInfo::exists(platform_.toolPath(app)) ? app : QString();
}

bool MacLoginItems::appendItem(const QString& applicationPath)
{
    QString path = applicationPath;
    path.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    const QString script = QStringLiteral("tell application \"System Events\" to make login item at end with properties {path:\"%1\", hidden:false}").arg(path);
    return platform_.scriptHost().runScriptSource(script).ok();
}

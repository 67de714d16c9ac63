#include "platform/macos/MacWorkspace.h"

#include "platform/Platform.h"
#include "shell/runner/Runner.h"

#include <QFileInfo>

bool MacWorkspace::openURL(const QUrl& url)
{
    if (!url.isValid())
        return false;
    LaunchCommand(platform_.toolPath(QStringLiteral("/usr/bin/open")), {url.toString(QUrl::FullyEncoded)});
    return true;
}

bool MacWorkspace::openFile(const QString& path)
{
    LaunchCommand(platform_.toolPath(QStringLiteral("/usr/bin/open")), {path});
    return true;
}

bool MacWorkspace::openSystemSettings(SettingsPage page)
{
    switch (page) {
    case SettingsPage::Accounts:
        return openFile(QStringLiteral("/System/Library/PreferencePanes/Accounts.prefPane"));
    case SettingsPage::DesktopBackground:
        return openFile(QStringLiteral("/System/Library/PreferencePanes/DesktopScreenEffectsPref.prefPane"));
    case SettingsPage::Main:
        break;
    }
    for (const QString& app : {QStringLiteral("/Applications/System Preferences.app"), QStringLiteral("/System/Applications/System Preferences.app")}) {
        if (QFileInfo::exists(platform_.toolPath(app)))
            return openFile(app);
    }
    return openFile(QStringLiteral("/System/Applications/System Settings.app"));
}

Result MacWorkspace::revealFile(const QByteArray& path)
{
    const CommandResult result = RunCommand(platform_.toolPath(QStringLiteral("/usr/bin/open")), {QStringLiteral("-R"), QString::fromUtf8(path)});
    if (!result.succeeded())
        return Result::failure(QStringLiteral("open -R failed"), result.started ? std::optional<int>(result.exitCode) : std::nullopt);
    return {};
}

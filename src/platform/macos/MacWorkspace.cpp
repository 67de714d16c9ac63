/*
 * Turns requests to open addresses, files, settings pages and applications into runs of
 * /usr/bin/open. openURL, openFile and launchApplication hand the command to LaunchCommand and
 * return success without looking at an outcome, while revealFile goes through RunCommand and
 * reports how it ended.
 */
#include "platform/macos/MacWorkspace.h"

#include "platform/Platform.h"
#include "base/Logging.h"
#include "base/runner/Runner.h"

#include <QFileInfo>

Result MacWorkspace::openURL(const QUrl& url)
{
    if (!url.isValid())
        return Result::failure(QStringLiteral("Not a valid address: %1").arg(url.toString())).warnIfFailed(lcPlatform(), "Open");
    // The fully encoded form keeps the address one plain ASCII argument; a space, for instance,
    // goes out as %20.
    LaunchCommand(platform_.toolPath(QStringLiteral("/usr/bin/open")), {url.toString(QUrl::FullyEncoded)});
    return {};
}

Result MacWorkspace::openFile(const QString& path)
{
    LaunchCommand(platform_.toolPath(QStringLiteral("/usr/bin/open")), {path});
    return {};
}

Result MacWorkspace::openSystemSettings(SettingsPage page)
{
    switch (page) {
    case SettingsPage::Accounts:
        return openFile(QStringLiteral("/System/Library/PreferencePanes/Accounts.prefPane"));
    case SettingsPage::DesktopBackground:
        return openFile(QStringLiteral("/System/Library/PreferencePanes/DesktopScreenEffectsPref.prefPane"));
    case SettingsPage::Main:
        break;
    }
    // Before macOS 13 the application was called System Preferences, first in /Applications and
    // later in /System/Applications. When neither exists, the newer System Settings is opened
    // without a check.
    for (const QString& app : {QStringLiteral("/Applications/System Preferences.app"), QStringLiteral("/System/Applications/System Preferences.app")}) {
        if (QFileInfo::exists(platform_.toolPath(app)))
            return openFile(app);
    }
    return openFile(QStringLiteral("/System/Applications/System Settings.app"));
}

Result MacWorkspace::launchApplication(const QString& path)
{
    if (!QFileInfo::exists(path))
        return Result::failure(QStringLiteral("%1 does not exist").arg(path));
    LaunchCommand(platform_.toolPath(QStringLiteral("/usr/bin/open")), {QStringLiteral("-a"), path});
    return {};
}

Result MacWorkspace::revealFile(const QByteArray& path)
{
    const CommandResult result = RunCommand(platform_.toolPath(QStringLiteral("/usr/bin/open")), {QStringLiteral("-R"), QString::fromUtf8(path)});
    // The exit code goes into the failure only when the command started, since otherwise there is
    // none to report.
    if (!result.succeeded())
        return Result::failure(QStringLiteral("open -R failed"), result.started ? std::optional<int>(result.exitCode) : std::nullopt);
    return {};
}

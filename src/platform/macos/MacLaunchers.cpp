// The quick-visit launchers of the macOS workspace: paths and settings
// addresses opened through `open`, the first existing of each path list.
#include "platform/Platform.h"
#include "platform/SystemInfo.h"
#include "platform/macos/MacWorkspace.h"
#include "base/runner/Runner.h"

#include <QDir>
#include <QFileInfo>

namespace {

using Launcher = Workspace::Launcher;

} // namespace

// Answers success for each launcher without looking at the disk; a missing program shows only when
// openLauncher runs.
Result MacWorkspace::launcherAvailable(Launcher)
{
    return {};
}

// Each case either finishes the work itself, as Desktop does, or picks one target that is handed
// to the open tool after the switch. A new launcher needs a case that sets target, or open would
// be given an empty string.
Result MacWorkspace::openLauncher(Launcher launcher)
{
    // Checks all paths but the last, which is the fallback and is returned unchecked. For
    // Launchpad, when neither Launchpad.app is found, the answer is Apps.app whether it exists or
    // not. The list must not be empty, since last() needs an element.
    const auto firstExisting = [this](const QStringList& paths) {
        for (const QString& path : paths.mid(0, paths.size() - 1)) {
            if (QFileInfo::exists(platform_.toolPath(path)))
                return path;
        }
        return paths.last();
    };
    const QString open = platform_.toolPath(QStringLiteral("/usr/bin/open"));
    QString target;
    switch (launcher) {
    case Launcher::Desktop: {
        // Nothing is opened here: a script hides every process that is not frontmost. It is run to
        // its end because its exit code and error output make up the failure message.
        const CommandResult hidden = RunCommand(platform_.toolPath(QStringLiteral("/usr/bin/osascript")),
                                                {QStringLiteral("-e"), QStringLiteral("tell application \"System Events\" to set visible of "
                                                                                      "every process whose frontmost is false to false")});
        // The exit code is passed on only when the script started; otherwise there is none to
        // report.
        if (!hidden.succeeded())
            return Result::failure(QStringLiteral("Hiding the other applications failed: %1").arg(QString::fromUtf8(hidden.errorOutput).trimmed()),
                                   hidden.started ? std::optional<int>(hidden.exitCode) : std::nullopt);
        return {};
    }
    case Launcher::ControlCenter:
        target = QStringLiteral("x-apple.systempreferences:com.apple.ControlCenter-Settings.extension");
        break;
    case Launcher::Terminal:
        target = firstExisting({QStringLiteral("/Applications/Utilities/Terminal.app"), QStringLiteral("/System/Applications/Utilities/Terminal.app")});
        break;
    case Launcher::Launchpad:
        target = firstExisting({QStringLiteral("/Applications/Launchpad.app"), QStringLiteral("/System/Applications/Launchpad.app"),
                                QStringLiteral("/System/Applications/Apps.app")});
        break;
    case Launcher::Applications:
        target = QStringLiteral("/Applications/");
        break;
    case Launcher::Documents:
        // Follows the home directory Qt reports, unlike DesktopFolder below, which builds its path
        // from the login name.
        target = QDir::homePath() + QStringLiteral("/Documents");
        break;
    case Launcher::SystemSettings:
        target = firstExisting({QStringLiteral("/Applications/System Preferences.app"), QStringLiteral("/System/Applications/System Preferences.app"),
                                QStringLiteral("/System/Applications/System Settings.app")});
        break;
    case Launcher::DiskUtility:
        target = firstExisting({QStringLiteral("/Applications/Utilities/Disk Utility.app"), QStringLiteral("/System/Applications/Utilities/Disk Utility.app")});
        break;
    case Launcher::TimeMachine:
        target = QStringLiteral("x-apple.systempreferences:com.apple.Time-Machine-Settings.extension");
        break;
    case Launcher::DesktopFolder:
        // A login name of "guest" gives /Users/guest/Desktop/.
        target = QStringLiteral("/Users/%1/Desktop/").arg(platform_.systemInfo().loginName());
        break;
    }
    // Checked beforehand because the launch below is not examined: success from here means that
    // the target was handed to open, not that anything appeared on the screen.
    if (!QFileInfo(open).isExecutable())
        return Result::failure(QStringLiteral("%1 is missing").arg(open));
    LaunchCommand(open, {target});
    return {};
}

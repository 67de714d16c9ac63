/*
 * Opens addresses, files, settings pages and programs by handing them to helper programs, and
 * shows a file in the file manager over D-Bus. Most calls end in launch(), which looks the helper
 * up and starts it without taking back an outcome, so success means that the helper was found, not
 * that it did its work. Settings go through a table of desktop tools, from which settingsCommand()
 * picks one. Revealing a file falls back to opening its parent folder with openFile().
 */
#include "platform/linux/LinuxWorkspace.h"

#include "platform/linux/Bus.h"
#include "base/Logging.h"
#include "base/runner/Runner.h"

#include <QFileInfo>
#include <QDBusMessage>
#include <QFile>
#include <QStandardPaths>

namespace {

struct SettingsTool {
    const char* desktop;  // as XDG_CURRENT_DESKTOP names it
    const char* program;
    // Arguments that lead to the page; where the list is empty the tool is started with its name
    // alone.
    QStringList accounts;
    QStringList background;
};

// The order of the rows is also the order of preference when the running desktop matches none of
// them.
const QList<SettingsTool>& settingsTools()
{
    static const QList<SettingsTool> tools{
        {"GNOME", "gnome-control-center", {QStringLiteral("users")}, {QStringLiteral("background")}},
        {"KDE", "systemsettings", {QStringLiteral("kcm_users")}, {QStringLiteral("kcm_wallpaper")}},
        {"X-Cinnamon", "cinnamon-settings", {QStringLiteral("user")}, {QStringLiteral("backgrounds")}},
        {"MATE", "mate-control-center", {}, {}},
        {"XFCE", "xfce4-settings-manager", {}, {}},
        {"LXQt", "lxqt-config", {}, {}},
    };
    return tools;
}

Result launch(const QString& program, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return Result::failure(QStringLiteral("%1 is not installed").arg(program)).warnIfFailed(lcPlatform(), "Open");
    LaunchCommand(path, arguments);
    return {};
}

} // namespace

Result LinuxWorkspace::openURL(const QUrl& url)
{
    if (!url.isValid())
        return Result::failure(QStringLiteral("Not a valid address: %1").arg(url.toString())).warnIfFailed(lcPlatform(), "Open");
    // Fully encoded, a space in the address reaches xdg-open as %20.
    return launch(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

Result LinuxWorkspace::openFile(const QString& path)
{
    return launch(QStringLiteral("xdg-open"), {path});
}

QStringList LinuxWorkspace::settingsCommand(SettingsPage page)
{
    // The variable may hold several names: "ubuntu:GNOME" gives "ubuntu", which matches no row,
    // then "GNOME", which does. Unset, it gives an empty list and the second loop decides.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const SettingsTool* chosen = nullptr;
    // The running desktop's tool first, then any installed one.
    for (const QString& desktop : desktops) {
        for (const SettingsTool& tool : settingsTools()) {
            // The test of chosen keeps the first match although the loops run on, and spares
            // further searches for executables. The pointer stays good because the table is
            // static.
            if (!chosen && desktop.compare(QLatin1String(tool.desktop), Qt::CaseInsensitive) == 0
                && !QStandardPaths::findExecutable(QLatin1String(tool.program)).isEmpty())
                chosen = &tool;
        }
    }
    for (const SettingsTool& tool : settingsTools()) {
        if (!chosen && !QStandardPaths::findExecutable(QLatin1String(tool.program)).isEmpty())
            chosen = &tool;
    }
    if (!chosen)
        return {};
    QStringList command{QLatin1String(chosen->program)};
    if (page == SettingsPage::Accounts)
        command << chosen->accounts;
    else if (page == SettingsPage::DesktopBackground)
        command << chosen->background;
    return command;
}

Result LinuxWorkspace::openSystemSettings(SettingsPage page)
{
    const QStringList command = settingsCommand(page);
    if (command.isEmpty())
        return Result::failure(QStringLiteral("No system settings tool is installed")).warnIfFailed(lcPlatform(), "Open");
    return launch(command.first(), command.mid(1));
}

Result LinuxWorkspace::launchApplication(const QString& path)
{
    const QFileInfo target(path);
    if (!target.exists())
        return Result::failure(QStringLiteral("%1 does not exist").arg(path));
    // Tested before the execute bit, so that an entry without that bit is not turned down as "not
    // a program".
    if (path.endsWith(QLatin1String(".desktop"))) {
        // GIO starts the entry the way the desktop's own launcher does.
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        if (gio.isEmpty())
            return Result::failure(QStringLiteral("gio is not installed"));
        LaunchCommand(gio, {QStringLiteral("launch"), path});
        return {};
    }
    // Folders usually carry the execute bit too, hence the separate test for a file.
    if (!target.isFile() || !target.isExecutable())
        return Result::failure(QStringLiteral("%1 is not a program").arg(path));
    LaunchCommand(path, {});
    return {};
}

Result LinuxWorkspace::revealFile(const QByteArray& path)
{
    const QString uri = QStringLiteral("file://") + QString::fromLatin1(path.toPercentEncoding("/"));
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{uri} << QString();
    const QDBusMessage reply = Bus::call(Bus::session(), call, 5000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {};
    qCInfo(lcPlatform).noquote() << "No file manager shows items:" << reply.errorMessage() << "- opening the folder";
    const qsizetype slash = path.lastIndexOf('/');
    // For "/home/me/a.txt" the last slash is at 8, which leaves "/home/me". For "/a.txt" it is at
    // 0, and the root has to be named outright, as left(0) would be empty.
    const QByteArray parent = slash > 0 ? path.left(slash) : QByteArray("/");
    if (!openFile(QFile::decodeName(parent)))
        return Result::failure(QStringLiteral("no file manager could show %1").arg(QFile::decodeName(path)), std::nullopt, reply.errorName());
    return {};
}

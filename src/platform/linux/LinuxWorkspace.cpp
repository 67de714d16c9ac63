#include "platform/linux/LinuxWorkspace.h"

#include "platform/linux/Bus.h"
#include "shell/Logging.h"
#include "shell/runner/Runner.h"

#include <QDBusMessage>
#include <QFile>
#include <QStandardPaths>

namespace {

struct SettingsTool {
    const char* desktop;  // as XDG_CURRENT_DESKTOP names it
    const char* program;
    QStringList accounts;
    QStringList background;
};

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

bool launch(const QString& program, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        qCWarning(lcPlatform).noquote() << program << "is not installed";
        return false;
    }
    LaunchCommand(path, arguments);
    return true;
}

} // namespace

bool LinuxWorkspace::openURL(const QUrl& url)
{
    if (!url.isValid())
        return false;
    return launch(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

bool LinuxWorkspace::openFile(const QString& path)
{
    return launch(QStringLiteral("xdg-open"), {path});
}

QStringList LinuxWorkspace::settingsCommand(SettingsPage page)
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const SettingsTool* chosen = nullptr;
    // The running desktop's tool first, then any installed one.
    for (const QString& desktop : desktops) {
        for (const SettingsTool& tool : settingsTools()) {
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

bool LinuxWorkspace::openSystemSettings(SettingsPage page)
{
    const QStringList command = settingsCommand(page);
    if (command.isEmpty()) {
        qCWarning(lcPlatform).noquote() << "No system settings tool is installed";
        return false;
    }
    return launch(command.first(), command.mid(1));
}

Result LinuxWorkspace::revealFile(const QByteArray& path)
{
    const QString uri = QStringLiteral("file://") + QString::fromLatin1(path.toPercentEncoding("/"));
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{uri} << QString();
    const QDBusMessage reply = Bus::session().call(call, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {};
    qCInfo(lcPlatform).noquote() << "No file manager shows items:" << reply.errorMessage() << "- opening the folder";
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray parent = slash > 0 ? path.left(slash) : QByteArray("/");
    if (!openFile(QFile::decodeName(parent)))
        return Result::failure(QStringLiteral("no file manager could show %1").arg(QFile::decodeName(path)), std::nullopt, reply.errorName());
    return {};
}

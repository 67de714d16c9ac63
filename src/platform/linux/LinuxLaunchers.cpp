// The quick-visit launchers of the Linux workspace: the first installed of
// the desktops' own tools for each.
#include "platform/linux/Bus.h"
#include "platform/linux/LinuxWorkspace.h"
#include "base/runner/Runner.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

namespace {

using Launcher = Workspace::Launcher;

// A candidate program, looked up in PATH, with its arguments. The order in a list of tools is the
// order of preference.
struct Tool {
    QString program;
    QStringList arguments;
};

// What a launcher lacks, in English for the log and the command line and
// in the window's language for the window.
struct Missing {
    QString english;
    QString shown;
};

// The first installed tool as a command line; failure naming what is missing.
ResultOf<QStringList> firstInstalled(const QList<Tool>& tools, const Missing& missing)
{
    for (const Tool& tool : tools) {
        const QString path = QStandardPaths::findExecutable(tool.program);
        if (!path.isEmpty())
            return QStringList{path} + tool.arguments;
    }
    QStringList names;
    for (const Tool& tool : tools)
        names << tool.program;
    return Result::failure(QStringLiteral("no %1 is installed (%2)").arg(missing.english, names.join(QStringLiteral(", "))))
        .withNote(QCoreApplication::translate("LinuxLaunchers", "未安装%1（%2）").arg(missing.shown, names.join(QCoreApplication::translate("LinuxLaunchers", "、"))));
}

// Only an X11 window manager takes _NET_SHOWING_DESKTOP from another client;
// under Wayland even a DISPLAY (Xwayland) has none that would.
bool isX11Session()
{
    if (qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    const QString type = qEnvironmentVariable("XDG_SESSION_TYPE");
    if (!type.isEmpty())
        return type == QLatin1String("x11");
    return !qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The last existing folder of a standard location list: for applications
// the machine's own folder rather than the user's nearly empty one.
QString lastExisting(QStandardPaths::StandardLocation location)
{
    // Qt lists the user's writable folder first, so the search runs from the end. With
    // ~/.local/share/applications before /usr/share/applications, the latter is returned if it
    // exists.
    const QStringList folders = QStandardPaths::standardLocations(location);
    for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
        if (QFileInfo(*it).isDir())
            return *it;
    }
    return {};
}

ResultOf<QStringList> openFolder(const QString& folder, const Missing& what)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return Result::failure(QStringLiteral("there is no %1").arg(what.english)).withNote(QCoreApplication::translate("LinuxLaunchers", "%1不存在").arg(what.shown));
    return firstInstalled({{QStringLiteral("xdg-open"), {folder}}}, {QStringLiteral("file manager opener"), QCoreApplication::translate("LinuxLaunchers", "文件管理器的打开工具")});
}

ResultOf<QStringList> settingsTool()
{
    const QStringList command = LinuxWorkspace::settingsCommand(Workspace::SettingsPage::Main);
    if (command.isEmpty())
        return Result::failure(QStringLiteral("no system settings tool is installed (gnome-control-center, systemsettings…)"))
            .withNote(QCoreApplication::translate("LinuxLaunchers", "未安装系统设置工具（gnome-control-center、systemsettings…）"));
    return QStringList{QStandardPaths::findExecutable(command.first())} + command.mid(1);
}

ResultOf<QStringList> launcherCommand(Launcher launcher)
{
    switch (launcher) {
    case Launcher::Desktop:
        if (!isX11Session())
            return Result::failure(QStringLiteral("this desktop offers no way to show the desktop")).withNote(QCoreApplication::translate("LinuxLaunchers", "此桌面不提供显示桌面的方式"));
        return firstInstalled({{QStringLiteral("wmctrl"), {QStringLiteral("-k"), QStringLiteral("on")}}}, {QStringLiteral("tool to show the desktop"), QCoreApplication::translate("LinuxLaunchers", "显示桌面工具")});
    case Launcher::ControlCenter: {
        const ResultOf<QStringList> gnome = firstInstalled({{QStringLiteral("gnome-control-center"), {}}}, {});
        return gnome ? gnome : settingsTool();
    }
    case Launcher::Terminal:
        return firstInstalled({{QStringLiteral("x-terminal-emulator"), {}},
                               {QStringLiteral("gnome-terminal"), {}},
                               {QStringLiteral("kgx"), {}},
                               {QStringLiteral("konsole"), {}},
                               {QStringLiteral("xfce4-terminal"), {}},
                               {QStringLiteral("mate-terminal"), {}},
                               {QStringLiteral("lxterminal"), {}},
                               {QStringLiteral("xterm"), {}}},
                              {QStringLiteral("terminal"), QCoreApplication::translate("LinuxLaunchers", "终端")});
    case Launcher::Launchpad:
        break;
    case Launcher::Applications:
        return openFolder(lastExisting(QStandardPaths::ApplicationsLocation), {QStringLiteral("applications folder"), QCoreApplication::translate("LinuxLaunchers", "应用程序文件夹")});
    case Launcher::Documents:
        return openFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), {QStringLiteral("documents folder"), QCoreApplication::translate("LinuxLaunchers", "文稿文件夹")});
    case Launcher::DesktopFolder:
        return openFolder(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), {QStringLiteral("desktop folder"), QCoreApplication::translate("LinuxLaunchers", "桌面文件夹")});
    case Launcher::SystemSettings:
        return settingsTool();
    case Launcher::DiskUtility:
        return firstInstalled({{QStringLiteral("gnome-disks"), {}}, {QStringLiteral("partitionmanager"), {}}}, {QStringLiteral("disk tool"), QCoreApplication::translate("LinuxLaunchers", "磁盘工具")});
    case Launcher::TimeMachine:
        return firstInstalled({{QStringLiteral("deja-dup"), {}}, {QStringLiteral("timeshift-launcher"), {}}, {QStringLiteral("backintime-qt"), {}}},
                              {QStringLiteral("backup tool"), QCoreApplication::translate("LinuxLaunchers", "备份工具")});
    }
    return Result::failure(QStringLiteral("unknown launcher")).withNote(QCoreApplication::translate("LinuxLaunchers", "未知的启动项"));
}

const QString kShell = QStringLiteral("org.gnome.Shell");

// GNOME Shell's application grid.
Result shellAvailable()
{
    const QDBusConnection bus = Bus::session();
    if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kShell).value())
        return {};
    return Result::failure(QStringLiteral("this desktop has no application grid (GNOME Shell)")).withNote(QCoreApplication::translate("LinuxLaunchers", "此桌面没有应用程序网格（GNOME Shell）"));
}

Result showApplications()
{
    // Asking first gives a desktop without GNOME Shell the readable message rather than a raw
    // D-Bus error.
    if (Result available = shellAvailable(); !available)
        return available;
    const QDBusMessage call = QDBusMessage::createMethodCall(kShell, QStringLiteral("/org/gnome/Shell"), kShell, QStringLiteral("ShowApplications"));
    const QDBusMessage reply = Bus::call(Bus::session(), call, 5000);
    // The shell may be running and still refuse the call, so the reply is checked as well.
    if (reply.type() == QDBusMessage::ErrorMessage)
        return Result::failure(reply.errorMessage(), std::nullopt, reply.errorName());
    return {};
}

} // namespace

Result LinuxWorkspace::launcherAvailable(Launcher launcher)
{
    if (launcher == Launcher::Launchpad)
        return shellAvailable();
    // Only success or failure is kept; the command line itself is dropped.
    return launcherCommand(launcher);
}

Result LinuxWorkspace::openLauncher(Launcher launcher)
{
    if (launcher == Launcher::Launchpad)
        return showApplications();
    const ResultOf<QStringList> command = launcherCommand(launcher);
    if (!command)
        return command;
    // The first element is the program's path and the rest are its arguments. Success means that a
    // tool was found and handed over; what becomes of it afterwards is not part of the result.
    LaunchCommand(command.value().first(), command.value().mid(1));
    return {};
}

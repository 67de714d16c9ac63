#include "cli/ArgumentBytes.h"
#include "cli/Cli.h"
#include "app/AppDelegate.h"
#include "base/Dispatch.h"
#include "base/InterfaceLanguage.h"
#include "app/MyNSApplication.h"
#include "base/StopOnSignal.h"
#include "base/settings/SettingsStore.h"

#include <QLoggingCategory>
#include <QSystemTrayIcon>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("zelvorn"));
    QCoreApplication::setOrganizationName(QStringLiteral("Zelvorn"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELVORN_VERSION));

    // Debug lines are for developers (QT_LOGGING_RULES turns them back on).
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("zelvorn.*.debug=false"));

    // File names on the command line keep every byte, UTF-8 or not.
    const QStringList arguments = Cli::decodeArguments(argc, argv);
    if (Cli::wantsCommandLine(arguments)) {
        QCoreApplication app(argc, argv);
        InterfaceLanguage::installForCommandLine();
        return Cli::run(arguments);
    }

    MyNSApplication app(argc, argv);
    // Stopped from outside (a logout, kill, Ctrl+C), the program leaves the
    // way its Quit item does: windows closed, watches and children ended.
    StopOnSignal stop([] { QCoreApplication::exit(0); });
    QGuiApplication::setDesktopFileName(QStringLiteral("zelvorn"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zelvorn"));
    // Closing the main window leaves the program running in the tray.
    QApplication::setQuitOnLastWindowClosed(false);
    SettingsStore::seedFromBundle();
    AppDelegate::awakeFromNib();

    // From here on the window's thread never waits for the system.
    Dispatch::setMainThreadShowsWindows(true);
    AppDelegate::Options options;
    options.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    AppDelegate delegate(options);
    if (!delegate.applicationDidFinishLaunching())
        return 0;
    const int status = app.exec();
    // No job may outlive the profile and the objects it uses, which go
    // when main returns.
    Dispatch::finishBackgroundWork();
    return status;
}

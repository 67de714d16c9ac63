#include "cli/Cli.h"
#include "platform/Platform.h"
#include "shell/settings/SettingsStore.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("zelvorn"));
    QCoreApplication::setOrganizationName(QStringLiteral("Zelvorn"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELVORN_VERSION));

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (Cli::wantsCommandLine(arguments)) {
        QCoreApplication app(argc, argv);
        return Cli::run(app.arguments());
    }

    QApplication app(argc, argv);
    SettingsStore::seedFromBundle();
    QLabel window(QStringLiteral("Zelvorn — profile: %1").arg(Platform::current().name()));
    window.setMinimumSize(360, 120);
    window.setAlignment(Qt::AlignCenter);
    window.show();
    return app.exec();
}

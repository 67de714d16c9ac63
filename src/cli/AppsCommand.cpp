/*
 * Hands over to listApplications() unless --running is given, and otherwise prints the process id
 * and name of each running application as JSON or tab-separated lines.
 */
#include "cli/Handlers.h"
#include "cli/UninstallerCommands.h"

#include "platform/Platform.h"
#include "platform/RunningApps.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace Cli {

int appsCommand(const QStringList& arguments)
{
    QTextStream err(stderr);
    bool running = false;
    bool json = false;
    // Flags may come in either order or twice. Checking all of them first means that a wrong one
    // ends the command before anything is listed.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--running")) {
            running = true;
        } else if (argument == QLatin1String("--json")) {
            json = true;
        } else {
            err << "zelvorn: unexpected argument \"" << argument << "\"\n";
            err << "usage: zelvorn apps [--running] [--json]\n";
            return kExitUsage;
        }
    }
    if (!running)
        return listApplications(json);
    RunningApps& apps = Platform::current().runningApps();
    // Checked before listing, so a platform without support gives an error and 1 instead of an
    // empty list that looks like no running applications.
    if (!apps.isAvailable()) {
        err << "zelvorn: the running applications cannot be listed on this platform\n";
        return 1;
    }
    const QList<LaunchedApplication> applications = apps.launchedApplications();
    QTextStream out(stdout);
    if (json) {
        QJsonArray list;
        for (const LaunchedApplication& application : applications)
            list.append(QJsonObject{{QStringLiteral("pid"), application.pid}, {QStringLiteral("name"), application.name}});
        out << QJsonDocument(list).toJson(QJsonDocument::Indented);
    } else {
        for (const LaunchedApplication& application : applications)
            out << application.pid << '\t' << application.name << '\n';
    }
    return 0;
}

} // namespace Cli

/*
 * Compiles a chosen set of schema fixtures into a folder of the sandbox, steers GSettings to that
 * folder through environment variables, and reads or writes keys by running the gsettings tool.
 * get and set take no sandbox: they work on the process environment that use has changed, so use
 * has to come first and its sandbox has to be alive still.
 */
#include "support/DesktopSettings.h"

#include "support/Fixtures.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace DesktopSettings {

bool use(Sandbox& sandbox, const QStringList& schemas)
{
    const QString dir = sandbox.path(QStringLiteral("schemas"));
    QDir().mkpath(dir);
    for (const QString& schema : schemas) {
        const QString file = schema + QStringLiteral(".gschema.xml");
        if (!QFile::copy(fixturePath(QStringLiteral("schemas/") + file), dir + QLatin1Char('/') + file))
            return false;
    }
    QProcess compile;
    compile.start(QStringLiteral("glib-compile-schemas"), {QStringLiteral("--strict"), dir});
    // waitForFinished is also false when glib-compile-schemas could not be started, so a machine
    // without it ends here too.
    if (!compile.waitForFinished(30'000) || compile.exitCode() != 0)
        return false;
    sandbox.setEnv("GSETTINGS_BACKEND", QStringLiteral("keyfile"));
    sandbox.setEnv("GSETTINGS_SCHEMA_DIR", dir);
    // use does not create this folder; naming it takes the place of the machine's data folders in
    // the schema search.
    sandbox.setEnv("XDG_DATA_DIRS", sandbox.path(QStringLiteral("no-system-data")));
    sandbox.setEnv("XDG_CURRENT_DESKTOP", QStringLiteral("GNOME"));
    return true;
}

QString get(const QString& schema, const QString& key)
{
    QProcess process;
    process.start(QStringLiteral("gsettings"), {QStringLiteral("get"), schema, key});
    process.waitForFinished(10'000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool set(const QString& schema, const QString& key, const QString& value)
{
    QProcess process;
    process.start(QStringLiteral("gsettings"), {QStringLiteral("set"), schema, key, value});
    return process.waitForFinished(10'000) && process.exitCode() == 0;
}

} // namespace DesktopSettings

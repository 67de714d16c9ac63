/*
 * Puts a fake pkexec and the built helper under a sandbox's toolroot, so tests can have
 * administrator runs granted or refused without real rights.
 */
#include "support/AdministratorStandins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace AdministratorStandins {

namespace {

// Logs each call as one tab-separated line before running the given ending, so refused calls are
// recorded too.
void installPkexec(Sandbox& sandbox, const QByteArray& then)
{
    const QString script = sandbox.writeFile(QStringLiteral("toolroot/usr/bin/pkexec"),
                                             "#!/bin/sh\n"
                                             "line=pkexec; for a in \"$@\"; do line=\"$line\t$a\"; done\n"
                                             "printf '%s\\n' \"$line\" >> \"$STANDIN_LOG\"\n" + then);
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

void installGrantingPkexec(Sandbox& sandbox, const QByteArray& environment)
{
    // Like the real pkexec, clears the caller's environment; only the given variables and the
    // sanitizer options get through.
    installPkexec(sandbox, "exec env -i " + environment + " ASAN_OPTIONS=\"$ASAN_OPTIONS\" UBSAN_OPTIONS=\"$UBSAN_OPTIONS\" \"$@\"\n");
}

void installRefusingPkexec(Sandbox& sandbox)
{
    // 126 is pkexec's status when the user dismisses the password dialog.
    installPkexec(sandbox, "exit 126\n");
}

QString installedHelperPath()
{
    return QStringLiteral(ZELVORN_REMOVE_HELPER);
}

QString builtHelperPath()
{
    return QStringLiteral(ZELVORN_REMOVE_HELPER_BUILT);
}

QString installHelper(Sandbox& sandbox)
{
    const QString installed = sandbox.path(QStringLiteral("toolroot")) + installedHelperPath();
    QDir().mkpath(QFileInfo(installed).path());
    QFile::link(builtHelperPath(), installed);
    return installed;
}

} // namespace AdministratorStandins

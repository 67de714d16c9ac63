#include "platform/macos/MacTrash.h"

#include "platform/Platform.h"
#include "platform/ScriptHost.h"
#include "platform/Workspace.h"
#include "base/Logging.h"
#include "base/runner/Runner.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

Result MacTrash::moveToTrash(int folderFd, const QByteArray& name, const QByteArray& path)
{
    Q_UNUSED(folderFd);
    Q_UNUSED(name);
    return Result::failure(QStringLiteral("moving %1 to the Trash needs the macOS workspace").arg(QString::fromUtf8(path)));
}

Result MacTrash::emptyTrash(qint32 systemVersion)
{
    // Only a null answer counts as failure; an empty one that is not null passes.
    if (CleanExecCommand("rm -rfv ~/.Trash /Volumes/*/.Trashes").isNull())
        return Result::failure(QStringLiteral("the Trash folders could not be removed"));
    // Versions up to 1013 are done after the removal; from 1014 on, the script runs as well.
    if (systemVersion <= 1013)
        return {};
    // A failure of the script is not the user's concern.
    platform_.scriptHost().runBundleScript(QStringLiteral("RTrash"));
    return {};
}

Trash::FullDiskAccess MacTrash::fullDiskAccessStatus()
{
    QString home = QDir::homePath();
    const bool sandboxed = qEnvironmentVariableIsSet("APP_SANDBOX_CONTAINER_ID");
    qCInfo(lcPlatform).noquote() << QStringLiteral("isSandboxed : %1").arg(sandboxed ? 1 : 0);
    if (sandboxed) {
        // A sandboxed home is a container; the real one is in the user database.
        if (const passwd* record = getpwuid(getuid()); record && record->pw_dir)
            home = QString::fromLocal8Bit(record->pw_dir);
    }
    const QString probe = QDir(home).filePath(QStringLiteral("Library/Safari"));
    qCInfo(lcPlatform).noquote() << QStringLiteral("userHomePath : %1, path : %2").arg(home, probe);
    const QFileInfo info(probe);
    // A folder that does not exist says nothing about the permission, so it is neither granted nor
    // denied.
    if (!info.exists())
        return NotDetermined;
    QDir dir(probe);
    // The listing feeds only the log line below; the verdict comes from isReadable.
    const QStringList paths = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    qCInfo(lcPlatform).noquote() << QStringLiteral("paths : %1").arg(paths.join(QLatin1Char(',')));
    // An unreadable folder lists nothing, as does an empty one.
    return dir.isReadable() ? Authorized : Denied;
}

Result MacTrash::requestFullDiskAccess()
{
    if (!platform_.workspace().openURL(QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"))))
        return Result::failure(QStringLiteral("the privacy settings could not be opened"));
    return {};
}

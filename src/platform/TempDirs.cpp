/*
 * Picks the first candidate folder that passes the privacy check, creating it if needed, and
 * returns a null string when none does.
 */
#include "platform/TempDirs.h"

#include "base/Logging.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

TempDirs::TempDirs(QStringList candidates) : candidates_(std::move(candidates)) {}

QString TempDirs::userTempDir() const
{
    for (const QString& dir : candidates_) {
        if (ensurePrivateDir(dir))
            return dir;
    }
    qCWarning(lcPlatform).noquote() << "No private temporary folder among" << candidates_.join(QStringLiteral(", "));
    return {};
}

bool TempDirs::ensurePrivateDir(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    // An existing entry is not yet a failure; the checks below judge it. Only the last path
    // component is created, so a missing parent fails here.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    // lstat does not follow links, so a link to a good folder is refused as not being a folder.
    if (::lstat(native.constData(), &st) != 0)
        return false;
    // The mask includes the set-id and sticky bits, so 01700 is refused as well as 0755.
    const bool ours = S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
    if (!ours)
        qCWarning(lcPlatform).noquote() << "Refusing temporary folder" << path << "(not a folder of ours with mode 0700)";
    return ours;
}

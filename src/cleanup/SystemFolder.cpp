/*
 * Loads the protected paths on first use into a set that later lookups share.
 * pathsFromDictionary() expands the entries of the resource, and the real Downloads folder is
 * added to them.
 */
#include "cleanup/SystemFolder.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "shell/settings/PropertyList.h"

#include <QDir>
#include <QSet>
#include <QStandardPaths>

namespace {

const QSet<QString>& protectedPaths()
{
    // Initialised once, even when several threads ask first; later changes to the resource are not
    // seen.
    static const QSet<QString> paths = [] {
        const QString file = Platform::current().bundle().pathForResource(QStringLiteral("SystemFile"), QStringLiteral("plist"));
        QStringList list = SystemFolder::pathsFromDictionary(file.isNull() ? QVariantMap() : PropertyList::readDictionary(file), QDir::homePath());
        // The Downloads folder may live elsewhere than ~/Downloads (user-dirs).
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        if (!downloads.isEmpty())
            list << downloads;
        return QSet<QString>(list.begin(), list.end());
    }();
    return paths;
}

} // namespace

QStringList SystemFolder::pathsFromDictionary(const QVariantMap& dictionary, const QString& home)
{
    QStringList paths;
    // Keys must run from "0" without gaps: with "0", "1" and "3" the loop tries 0 to 2, skips the
    // empty 2 and does not reach "3".
    for (qsizetype i = 0; i < dictionary.size(); ++i) {
        QString path = dictionary.value(QString::number(i)).toString();
        // With home "/home/u", "~/Music" becomes "/home/u/Music"; a name such as "~bob" stays as
        // it is.
        if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
            path = home + path.mid(1);
        if (!path.isEmpty())
            paths << path;
    }
    return paths;
}

QStringList SystemFolder::paths()
{
    const QSet<QString>& set = protectedPaths();
    return QStringList(set.begin(), set.end());
}

bool SystemFolder::isSystemFileWithFilePath(const QString& path)
{
    return protectedPaths().contains(path);
}

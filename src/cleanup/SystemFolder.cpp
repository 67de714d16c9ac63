/*
 * Tells whether a path is protected, and whether a folder may serve as the Downloads folder to
 * clean. The exact-match check uses a set built on first use from the shipped list plus the
 * current Downloads location. The second check reads the shipped list afresh and compares both the
 * cleaned path and the one with links resolved.
 */
#include "cleanup/SystemFolder.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "base/settings/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace {

QStringList shippedPaths(const QString& home)
{
    const QString file = Platform::current().bundle().pathForResource(QStringLiteral("SystemFile"), QStringLiteral("plist"));
    return SystemFolder::pathsFromDictionary(file.isNull() ? QVariantMap() : PropertyList::readDictionary(file), home);
}

const QSet<QString>& protectedPaths()
{
    static const QSet<QString> paths = [] {
        QStringList list = shippedPaths(QDir::homePath());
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
    // Keys must run from 0 without gaps: with "0", "1" and "3" the loop asks for 0, 1 and 2.
    for (qsizetype i = 0; i < dictionary.size(); ++i) {
        QString path = dictionary.value(QString::number(i)).toString();
        // For home /home/u, "~/Music" becomes /home/u/Music, while "~other" is kept as written.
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

QString SystemFolder::whyNotToClean(const QString& folder)
{
    const QString home = QDir::cleanPath(QDir::homePath());
    // Not protectedPaths, which includes the current Downloads folder and would make it refuse
    // itself.
    const QStringList shipped = shippedPaths(home);
    QStringList forms{QDir::cleanPath(folder)};
    // Empty when the folder does not exist; then only the cleaned form is tested.
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (!real.isEmpty() && real != forms.first())
        forms << real;
    for (const QString& path : std::as_const(forms)) {
        // The added slash keeps the match to whole names: for /home/ann, /home is refused but
        // /home/an is not.
        if (path == QLatin1String("/") || path == home || home.startsWith(path + QLatin1Char('/')))
            return QCoreApplication::translate("SystemFolder", "下载文件夹被设为“%1”，这是主文件夹或它的上层文件夹：为免误删，不扫描它。").arg(folder);
        if (shipped.contains(path) && path != home + QStringLiteral("/Downloads"))
            return QCoreApplication::translate("SystemFolder", "下载文件夹被设为“%1”，这是受保护的文件夹：为免误删，不扫描它。").arg(folder);
    }
    return {};
}

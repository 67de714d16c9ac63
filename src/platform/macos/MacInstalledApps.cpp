/*
 * Searches folder trees for application bundles and describes each from its Info.plist, handing it
 * to the callback as soon as it is found. The folders of one search share a set of visited
 * directories, so overlapping folders do not report a bundle twice. A bundle whose plist cannot be
 * read is still reported, with its path and file name but no identifier or version.
 */
#include "platform/macos/MacInstalledApps.h"

#include "base/settings/PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

namespace {

void walk(const QString& folder, QSet<QPair<quint64, quint64>>& visited, const std::function<void(const InstalledApp&)>& found)
{
    struct stat info;
    // stat follows links, so a searched folder may itself be a link, while links met below it are
    // skipped. A missing folder is passed over silently.
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    // A bind mount can still lead back up.
    const QPair<quint64, quint64> key(quint64(info.st_dev), quint64(info.st_ino));
    // Inode numbers are unique only within one file system, hence the device in the key.
    if (visited.contains(key))
        return;
    visited.insert(key);
    QDir dir(folder);
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name);
    for (const QString& name : dir.entryList()) {
        const QString path = folder + QLatin1Char('/') + name;
        const QFileInfo item(path);
        if (item.isSymLink() || !item.isDir())
            continue;
        // The match is case-sensitive and on the last suffix: "Foo.app" is a bundle, while
        // "Foo.APP" and "Foo.app.old" are walked as plain folders.
        if (QFileInfo(name).suffix() == QLatin1String("app"))
            found(MacInstalledApps::bundleAtPath(path));
        else
            walk(path, visited, found);
    }
}

} // namespace

InstalledApp MacInstalledApps::bundleAtPath(const QString& path)
{
    InstalledApp app;
    app.kind = InstalledApp::Kind::Bundle;
    app.path = path;
    app.launchPath = path;
    app.name = QFileInfo(path).fileName();
    bool ok = false;
    const QVariantMap info = PropertyList::readDictionary(path + QStringLiteral("/Contents/Info.plist"), nullptr, &ok);
    if (ok) {
        const QVariant identifier = info.value(QStringLiteral("CFBundleIdentifier"));
        const QVariant version = info.value(QStringLiteral("CFBundleShortVersionString"));
        // toString() would also turn a number into text, so the type is checked and the field
        // stays empty for anything but a string.
        if (identifier.typeId() == QMetaType::QString)
            app.bundleID = identifier.toString();
        if (version.typeId() == QMetaType::QString)
            app.bundleVersion = version.toString();
        // The order matters: the first non-empty name wins, so the executable's name is used only
        // when CFBundleName is missing or empty.
        for (const char* key : {"CFBundleName", "CFBundleExecutable"}) {
            const QString name = info.value(QLatin1String(key)).toString();
            if (app.termName.isEmpty() && !name.isEmpty())
                app.termName = name;
        }
        const QString icon = info.value(QStringLiteral("CFBundleIconFile")).toString();
        // "AppIcon" becomes "AppIcon.icns", but a name with a dot anywhere in it is kept as it
        // stands.
        if (!icon.isEmpty())
            app.iconName = path + QStringLiteral("/Contents/Resources/") + (icon.contains(QLatin1Char('.')) ? icon : icon + QStringLiteral(".icns"));
    }
    app.isSystemApp = app.bundleID.startsWith(QLatin1String("com.apple."));
    return app;
}

void MacInstalledApps::applicationsInPaths(const QStringList& folders, const std::function<void(const InstalledApp&)>& found) const
{
    QSet<QPair<quint64, quint64>> visited;
    for (const QString& folder : folders)
        walk(folder, visited, found);
}

Result MacInstalledApps::removeWithPackageTool(const InstalledApp& app) const
{
    return Result::failure(QStringLiteral("%1 has no package tool").arg(app.path));
}

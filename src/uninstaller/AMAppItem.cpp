/*
 * Pins down which file an application's path leads to, so that a removal can be tied to that file
 * and not just to a path. ItemLocation::of resolves the parent folder and records the identity of
 * folder and entry; request() packs these for the removal. AMAppItem carries the location beside
 * the listed details and turns them into an InstalledApp.
 */
#include "uninstaller/AMAppItem.h"

#include <QFile>

#include <unistd.h>

#include <cstdlib>

ItemLocation ItemLocation::of(const QString& path)
{
    ItemLocation location;
    const QByteArray native = QFile::encodeName(path);
    const qsizetype slash = native.lastIndexOf('/');
    // A path without a slash or ending in one has no last name to record; "/opt/app" splits into
    // "/opt" and "app".
    if (slash < 0 || slash + 1 == native.size())
        return location;
    location.name = native.mid(slash + 1);
    // A folder the user made a link (a cache on another disk) is followed
    // here, once; the removal opens what it leads to now, without links.
    char* real = ::realpath(slash == 0 ? "/" : native.left(slash).constData(), nullptr);
    // Reached when the folder is missing or cannot be resolved; the name is already filled in, but
    // known is not set.
    if (!real)
        return location;
    location.folderPath = real;
    // realpath allocated the buffer because it was given null, so it is freed here once copied.
    std::free(real);
    const int folder = FolderHandle::openNoLinks(location.folderPath.toStdString());
    if (folder < 0)
        return location;
    // Both identities have to be read for the location to count as known; the entry is looked up
    // through the open folder, not by its full path.
    location.known = FolderHandle::identify(folder, location.folder)
                  && FolderHandle::identifyEntry(folder, location.name.constData(), location.entry);
    ::close(folder);
    return location;
}

RemovalRequest ItemLocation::request(bool application, int after) const
{
    RemovalRequest request;
    request.folderPath = folderPath.toStdString();
    request.folder = folder;
    request.name = name.toStdString();
    request.entry = entry;
    request.application = application;
    request.after = after;
    return request;
}

AMAppItem::AMAppItem(const QString& image, const QString& name, const QString& path, const QString& bundleID,
                     const QString& bundleVersion, const QDateTime& date, const QString& isSystemAppStr, const QString& size)
    : image(image)
    , name(name)
    , path(path)
    , bundleID(bundleID)
    , bundleVersion(bundleVersion)
    , date(date)
    , isSystemAppStr(isSystemAppStr)
    , size(size)
{
}

std::shared_ptr<AMAppItem> AMAppItem::copy() const
{
    auto item = std::make_shared<AMAppItem>(image, name, path, bundleID, bundleVersion, date, isSystemAppStr, size);
    item->isApplication = isApplication;
    item->offeredTicked = offeredTicked;
    item->kind = kind;
    item->termName = termName;
    item->launchPath = launchPath;
    item->userInstallation = userInstallation;
    item->bytes = bytes;
    // Taken over as recorded, not looked up again from path, so the copy refers to the same file.
    item->location = location;
    return item;
}

InstalledApp AMAppItem::installedApp() const
{
    InstalledApp app;
    app.kind = kind;
    app.path = path;
    app.name = name;
    app.termName = termName;
    app.bundleID = bundleID;
    app.bundleVersion = bundleVersion;
    app.iconName = image;
    app.launchPath = launchPath;
    app.isSystemApp = isSystemApp;
    app.userInstallation = userInstallation;
    return app;
}

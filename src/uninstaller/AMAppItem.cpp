/*
 * Fills item records and hands their contents on, either as a second record or as the platform's
 * InstalledApp value.
 */
#include "uninstaller/AMAppItem.h"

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
    // The constructor covers only the eight described values, so a platform field added to the
    // record has to be carried over here by hand.
    item->isApplication = isApplication;
    item->kind = kind;
    item->termName = termName;
    item->launchPath = launchPath;
    item->userInstallation = userInstallation;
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
    // The icon changes its name on the way: image becomes iconName. The date and size have no
    // counterpart that is filled here.
    app.iconName = image;
    app.launchPath = launchPath;
    app.isSystemApp = isSystemApp;
    app.userInstallation = userInstallation;
    return app;
}

#pragma once

#include "fs/FolderHandle.h"
#include "fs/RemovalRequest.h"
#include "platform/InstalledApps.h"
#include "platform/RunningApps.h"

#include <QDateTime>
#include <QString>

#include <memory>

// Where an item was when it was listed: the folder that holds it (its path
// with links resolved, and what it was), its name there and what it was.
// A removal opens that folder again and takes nothing else.
struct ItemLocation {
    QByteArray folderPath;
    FileIdentity folder;
    QByteArray name;
    FileIdentity entry;
    bool known = false;

    // Looks at path now; unknown when it or its folder cannot be looked at.
    static ItemLocation of(const QString& path);
    // The request a removal in another process finds it again by.
    RemovalRequest request(bool application, int after) const;
};

// One installed application, or one file or folder that belongs to one.
// Lists share records; identity decides membership.
struct AMAppItem {
    AMAppItem() = default;
    AMAppItem(const QString& image, const QString& name, const QString& path, const QString& bundleID, const QString& bundleVersion,
              const QDateTime& date, const QString& isSystemAppStr, const QString& size);

    // A new record of the same item: the eight described values and what the
    // system said about the application; the three marks start false.
    std::shared_ptr<AMAppItem> copy() const;
    // The application as the system described it.
    InstalledApp installedApp() const;

    bool isSystemApp = false;
    bool bIsSelected = false;
    // Set once the size measurement of this record has been started.
    bool bIsGetSize = false;
    // A theme icon name or an image file; empty for the item's generic icon.
    QString image;
    QString name;
    QString path;
    QString bundleID;
    QString bundleVersion;
    QDateTime date;
    QString isSystemAppStr;
    // "0KB" until measured.
    QString size;
    // The measured bytes behind size.
    quint64 bytes = 0;
    // Where it was when it was listed: removal takes nothing else.
    ItemLocation location;

    // The application itself rather than one of its files.
    bool isApplication = false;
    // Whether the review starts with the item ticked: the application and
    // what is surely its own. Anything else is offered for the user to tick.
    bool offeredTicked = false;
    InstalledApp::Kind kind = InstalledApp::Kind::Package;
    QString termName;
    QString launchPath;
    bool userInstallation = false;
    // For a file an application left: that application's record. It goes
    // only once the application is gone, or when the application stays by
    // the user's choice.
    std::weak_ptr<AMAppItem> owner;
    // The application's running instances when it was listed for removal.
    QList<LaunchedApplication> running;
};

using AppItemRef = std::shared_ptr<AMAppItem>;

#pragma once

#include "platform/InstalledApps.h"

// Application bundles: folders whose extension is exactly "app", described
// by their "Contents/Info.plist"; identifiers beginning with "com.apple."
// are the system's. Bundles are never entered, nor links below a searched
// folder.
class MacInstalledApps : public InstalledApps {
public:
    void applicationsInPaths(const QStringList& folders, const std::function<void(const InstalledApp&)>& found) const override;
    // Login items are kept in the system's own list, not in files.
    QStringList startupEntriesOf(const InstalledApp&) const override { return {}; }
    bool isRemovedByPackageTool(const InstalledApp&) const override { return false; }
    Result removeWithPackageTool(const InstalledApp& app) const override;

    static InstalledApp bundleAtPath(const QString& path);
};

/*
 * Adds the installed program to the login items once, with a flag in the preferences as the guard.
 */
#include "app/FirstLaunch.h"

#include "platform/LoginItems.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"

namespace FirstLaunch {
namespace {

const QString kFirstLaunchKey = QStringLiteral("FirstLaunchRecorded");

} // namespace

void registerLoginItem()
{
    Preferences& preferences = Platform::current().preferences();
    if (preferences.objectForKey(kFirstLaunchKey).toBool())
        return;
    // Recorded before the item is added, so an addition that fails is not tried again.
    preferences.setObject(kFirstLaunchKey, true);
    LoginItems& loginItems = Platform::current().loginItems();
    const QString application = loginItems.installedApplication();
    if (!application.isNull())
        loginItems.appendItem(application);
}

} // namespace FirstLaunch

/*
 * Forwards the power and workspace requests to the current platform's services on the calling
 * thread and hands back their answers unchanged; the announcement of an opening is instead handed
 * to Dispatch::global.
 */
#include "statuspanel/SystemRequests.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "base/Dispatch.h"
#include "base/runner/Runner.h"

namespace SystemRequests {

Power::Route powerRoute(Power::Action action)
{
    return Platform::current().power().route(action);
}

Result performPower(const Power::Route& route)
{
    return Platform::current().power().perform(route);
}

Result openSystemSettings(Workspace::SettingsPage page)
{
    return Platform::current().workspace().openSystemSettings(page);
}

Result openURL(const QUrl& url)
{
    return Platform::current().workspace().openURL(url);
}

void announcePanelOpened()
{
    // Both the lookup and the launch happen in the dispatched work, so the caller waits for
    // neither. A null path skips the launch silently.
    Dispatch::global([] {
        const QString isOpen = Platform::current().bundle().pathForResource(QStringLiteral("IsOpen"), QString());
        if (!isOpen.isNull())
            LaunchCommand(isOpen, {});
    });
}

} // namespace SystemRequests

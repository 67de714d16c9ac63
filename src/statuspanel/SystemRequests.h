#pragma once

#include "platform/Power.h"
#include "platform/Workspace.h"
#include "base/Result.h"

#include <QUrl>

// What the system actions of the status panel and the main window ask of
// the system. Each blocks until it has answered: run it on its service's
// queue ("power", "workspace"), never on the window's thread.
namespace SystemRequests {

// How the action will go here: whether the desktop asks the user itself.
Power::Route powerRoute(Power::Action action);
Result performPower(const Power::Route& route);
Result openSystemSettings(Workspace::SettingsPage page);
Result openURL(const QUrl& url);

// Every opening of the panel announces itself through the shipped "IsOpen"
// tool, where there is one. Returns at once.
void announcePanelOpened();

} // namespace SystemRequests

#pragma once

#include "platform/Power.h"
#include "platform/Workspace.h"

#include <QUrl>

#include <functional>

class ConfirmViewController;
class QWidget;

// The actions of the main window and of the status panel that reach the
// system: sleep, restart and shut down, and opening the system settings or
// a page. Each runs on its service's queue, never on the window's thread; a
// failure is logged and shown as a short note in the window that started it
// (unless that window has gone by then).
namespace SystemActions {

using PowerAction = Power::Action;
// Answers a question in place of the user (tests); true acts.
using Question = std::function<bool(ConfirmViewController&)>;

// Where the desktop does not confirm the action itself, asks first in the
// program's own dialog, cancelling by default; ask stands in for the dialog
// when given.
void power(QWidget* origin, PowerAction action, const Question& ask = {});
// opened runs after the settings tool was started (guarded by origin).
void openSettings(QWidget* origin, Workspace::SettingsPage page, std::function<void()> opened = {});
void openURL(QWidget* origin, const QUrl& url);

// What the question before a power action says, for the way it will go.
struct PowerQuestion {
    QString title;
    QString message;
    QString actionTitle;
};
PowerQuestion powerQuestion(const Power::Route& route);

// What the note says when an action fails.
QString failureNote(PowerAction action);
QString settingsFailureNote();
QString openFailureNote();

} // namespace SystemActions

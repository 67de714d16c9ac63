#pragma once

#include "platform/Workspace.h"

#include <QUrl>

#include <functional>

class QWidget;

// The actions of the main window and of the status panel that reach the
// system: sleep, restart and shut down, and opening the system settings or
// a page. Each runs on its service's queue, never on the window's thread; a
// failure is logged and shown as a short note in the window that started it
// (unless that window has gone by then).
namespace SystemActions {

enum class PowerAction { Sleep, Restart, ShutDown };

void power(QWidget* origin, PowerAction action);
// opened runs after the settings tool was started (guarded by origin).
void openSettings(QWidget* origin, Workspace::SettingsPage page, std::function<void()> opened = {});
void openURL(QWidget* origin, const QUrl& url);

// What the note says when an action fails.
QString failureNote(PowerAction action);
QString settingsFailureNote();
QString openFailureNote();

} // namespace SystemActions

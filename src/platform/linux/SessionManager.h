#pragma once

#include "base/Result.h"

#include <QString>

// Ending the session through the desktop's session manager, so running
// applications may save their work or cancel: Cinnamon, MATE, LXQt, KDE,
// Xfce and GNOME, whichever runs on the session bus.
namespace SessionManager {

enum class Ending { ShutDown, Restart };

struct Manager {
    const char* service;
    const char* path;
    const char* interface;
    const char* shutDown;
    const char* restart;
    // Xfce takes whether applications may save first.
    bool allowSaveArgument;
    // It shows its own confirmation before it acts.
    bool asksUser;
    // Running applications are asked to save (and may cancel); otherwise
    // they are ended.
    bool applicationsMaySave;
    // It sends no answer (LXQt), so none is waited for.
    bool answers;
};

// The session manager that runs now; null when none does.
const Manager* running();
// The one with this bus name; null for an unknown name.
const Manager* named(const QString& service);
Result end(const Manager& manager, Ending ending);

} // namespace SessionManager

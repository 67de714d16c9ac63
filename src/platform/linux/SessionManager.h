#pragma once

#include "shell/Result.h"

// Ending the session through the desktop's session manager, so running
// applications may save their work or cancel: GNOME, KDE and Xfce, whichever
// answers on the session bus.
namespace SessionManager {

enum class Ending { ShutDown, Restart };

// Absent when no session manager answers; otherwise what the one that
// answered said.
std::optional<Result> end(Ending ending);

} // namespace SessionManager

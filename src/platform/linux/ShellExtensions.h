#pragma once

#include "base/Result.h"

#include <QString>

#include <optional>

// GNOME Shell's extensions as the running shell sees them, through its
// org.gnome.Shell.Extensions interface on the session bus. Calls block:
// workers only.
namespace ShellExtensions {

inline const QString kService = QStringLiteral("org.gnome.Shell");
inline const QString kPath = QStringLiteral("/org/gnome/Shell");
inline const QString kInterface = QStringLiteral("org.gnome.Shell.Extensions");

struct State {
    // Running in the shell now (ENABLED, or ACTIVE on GNOME 45 and later).
    bool active = false;
    // What the shell says went wrong with it; empty when nothing did.
    QString error;
};

bool shellRunning();
// Absent when no shell runs or it does not know the extension.
std::optional<State> state(const QString& uuid);
// Asks the shell to enable or disable the extension, which it records in
// its own enabled-extensions and disabled-extensions keys.
Result setEnabled(const QString& uuid, bool enabled);

} // namespace ShellExtensions

#pragma once

#include <QString>

// The program's names for window changes that views observe through the
// notification centre.
namespace WindowNotifications {

inline const QString kDidBecomeMain = QStringLiteral("NSWindowDidBecomeMainNotification");
inline const QString kDidResignMain = QStringLiteral("NSWindowDidResignMainNotification");
inline const QString kTrafficMouseEnter = QStringLiteral("HMTrafficButtonMouseEnter");
inline const QString kTrafficMouseExit = QStringLiteral("HMTrafficButtonMouseExit");

// Posts the two main-window notifications whenever the application's active
// window changes (resign first, then become). Safe to call more than once.
void install();

} // namespace WindowNotifications

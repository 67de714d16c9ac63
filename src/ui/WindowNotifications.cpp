/*
 * Forwards changes of active window to the notification centre, resign before become.
 */
#include "ui/WindowNotifications.h"

#include "base/NotificationCenter.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace WindowNotifications {

void install()
{
    static bool installed = false;
    // Without an application the flag stays unset, so a later call can still connect.
    if (installed || !qApp)
        return;
    installed = true;
    // Static, so the lambda can use it without a capture and it outlives install().
    static QPointer<QWidget> previous;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget*) {
        QWidget* active = QApplication::activeWindow();
        if (active == previous)
            return;
        if (previous)
            NotificationCenter::defaultCenter().post(kDidResignMain, previous);
        previous = active;
        if (active)
            NotificationCenter::defaultCenter().post(kDidBecomeMain, active);
    });
}

} // namespace WindowNotifications

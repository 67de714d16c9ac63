#pragma once

#include "base/Result.h"

#include <QString>

// Sleep, restart, shut down, and holding the display awake.
class Power {
public:
    enum class Action { Sleep, Restart, ShutDown };

    // Who carries an action out, found before it is taken: the user is asked
    // first only where that party does not ask, and the action then goes to
    // the same party.
    struct Route {
        Action action = Action::Sleep;
        // The session manager's bus name; empty for the system's own power
        // service.
        QString via;
        // It shows its own confirmation (GNOME's end-session dialog).
        bool asksUser = false;
        // Running applications are asked to save their work first;
        // otherwise they end with the session.
        bool applicationsMaySave = false;
    };

    virtual ~Power() = default;

    // Both block on the system's services: call from a worker.
    virtual Route route(Action action) = 0;
    virtual Result perform(const Route& route) = 0;

    // Keeps the display from sleeping while the returned id (never 0) is
    // held. Releasing 0 or an unknown id does nothing.
    virtual ResultOf<quint32> preventDisplaySleep(const QString& reason) = 0;
    virtual Result releaseDisplaySleep(quint32 id) = 0;
};

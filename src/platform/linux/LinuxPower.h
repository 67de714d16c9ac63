#pragma once

#include "platform/Power.h"

// Shut down and restart through the desktop's session manager, logind on the
// system bus where none runs (interactive, so polkit may ask the user);
// sleep through logind; the session's screen saver Inhibit for keeping awake.
class LinuxPower : public Power {
public:
    Route route(Action action) override;
    Result perform(const Route& route) override;
    ResultOf<quint32> preventDisplaySleep(const QString& reason) override;
    Result releaseDisplaySleep(quint32 id) override;
};

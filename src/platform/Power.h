#pragma once

#include "shell/Result.h"

#include <QString>

// Sleep, restart, shut down, and holding the display awake.
class Power {
public:
    virtual ~Power() = default;

    virtual Result sleep() = 0;
    virtual Result restart() = 0;
    virtual Result shutDown() = 0;

    // Keeps the display from sleeping while the returned id (never 0) is
    // held. Releasing 0 or an unknown id does nothing.
    virtual ResultOf<quint32> preventDisplaySleep(const QString& reason) = 0;
    virtual Result releaseDisplaySleep(quint32 id) = 0;
};

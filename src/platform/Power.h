#pragma once

#include "platform/ScriptHost.h"

#include <QString>

// Sleep, restart, shut down, and holding the display awake.
class Power {
public:
    virtual ~Power() = default;

    // The outcome of the request; error describes a failure for the log.
    virtual ScriptResult sleep() = 0;
    virtual ScriptResult restart() = 0;
    virtual ScriptResult shutDown() = 0;

    // Keeps the display from sleeping while the returned id is held; 0 when
    // the request failed. Releasing 0 or an unknown id does nothing.
    virtual quint32 preventDisplaySleep(const QString& reason) = 0;
    virtual void releaseDisplaySleep(quint32 id) = 0;
};

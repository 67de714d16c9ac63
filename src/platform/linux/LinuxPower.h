#pragma once

#include "platform/Power.h"

// logind on the system bus for the power actions (interactive, so polkit may
// ask the user); the session's screen saver Inhibit for keeping awake.
class LinuxPower : public Power {
public:
    ScriptResult sleep() override;
    ScriptResult restart() override;
    ScriptResult shutDown() override;
    quint32 preventDisplaySleep(const QString& reason) override;
    void releaseDisplaySleep(quint32 id) override;

private:
    ScriptResult callLogind(const char* method);
};

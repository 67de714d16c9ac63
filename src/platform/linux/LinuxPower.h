#pragma once

#include "platform/Power.h"
#include "platform/linux/SessionManager.h"

// Shut down and restart through the desktop's session manager, logind on the
// system bus where none answers (interactive, so polkit may ask the user);
// sleep through logind; the session's screen saver Inhibit for keeping awake.
class LinuxPower : public Power {
public:
    Result sleep() override;
    Result restart() override;
    Result shutDown() override;
    ResultOf<quint32> preventDisplaySleep(const QString& reason) override;
    Result releaseDisplaySleep(quint32 id) override;

private:
    Result callLogind(const char* method);
    Result endSession(SessionManager::Ending ending, const char* logindMethod);
};

/*
 * Answers with fixed results: the lookup succeeds but hands back service 0, opening gives
 * NoDevice, struct calls give NotOpen, and releasing or closing does nothing.
 */
#include "platform/macos/MacSmcTransport.h"

qint32 MacSmcTransport::firstMatchingService(const char*, quint32& service)
{
    service = 0;
    return SmcReturn::Success;
}

qint32 MacSmcTransport::serviceOpen(quint32, quint32, quint32& connection)
{
    connection = 0;
    return SmcReturn::NoDevice;
}

void MacSmcTransport::objectRelease(quint32) {}

void MacSmcTransport::serviceClose(quint32) {}

qint32 MacSmcTransport::callStructMethod(quint32, quint32, const void*, std::size_t, void*, std::size_t*)
{
    return SmcReturn::NotOpen;
}

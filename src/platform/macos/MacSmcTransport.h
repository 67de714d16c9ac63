#pragma once

#include "platform/SmcTransport.h"

// IOKit is not reachable from this build: no "AppleSMC" service is found, so
// opening the controller fails the way it does on a machine without one.
class MacSmcTransport : public SmcTransport {
public:
    qint32 firstMatchingService(const char* serviceClass, quint32& service) override;
    qint32 serviceOpen(quint32 service, quint32 type, quint32& connection) override;
    void objectRelease(quint32 object) override;
    void serviceClose(quint32 connection) override;
    qint32 callStructMethod(quint32 connection, quint32 selector, const void* input, std::size_t inputSize, void* output,
                            std::size_t* outputSize) override;
};

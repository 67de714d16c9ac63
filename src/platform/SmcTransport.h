#pragma once

#include <QtGlobal>

#include <cstddef>

// IOKit return codes the SMC client deals in.
namespace SmcReturn {
inline constexpr qint32 Success = 0;
inline constexpr qint32 Error = qint32(0xE00002BC);        // kIOReturnError
inline constexpr qint32 NoDevice = qint32(0xE00002C0);     // kIOReturnNoDevice
inline constexpr qint32 BadArgument = qint32(0xE00002C2);  // kIOReturnBadArgument
inline constexpr qint32 Unsupported = qint32(0xE00002C7);  // kIOReturnUnsupported
inline constexpr qint32 NotOpen = qint32(0xE00002CD);      // kIOReturnNotOpen
} // namespace SmcReturn

// The part of IOKit the SMC client uses: find the controller's service,
// open a user-client connection to it and make structure-in/structure-out
// calls. Service and connection handles are non-zero; 0 means none.
class SmcTransport {
public:
    virtual ~SmcTransport() = default;

    // IOServiceGetMatchingServices + IOIteratorNext: the first service of
    // that class (0 when there is none), or an error.
    virtual qint32 firstMatchingService(const char* serviceClass, quint32& service) = 0;
    // IOServiceOpen for the current task.
    virtual qint32 serviceOpen(quint32 service, quint32 type, quint32& connection) = 0;
    virtual void objectRelease(quint32 object) = 0;
    virtual void serviceClose(quint32 connection) = 0;
    // IOConnectCallStructMethod.
    virtual qint32 callStructMethod(quint32 connection, quint32 selector, const void* input, std::size_t inputSize, void* output,
                                    std::size_t* outputSize) = 0;
};

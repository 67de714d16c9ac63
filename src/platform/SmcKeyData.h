#pragma once

#include <QtGlobal>

#include <cstddef>

// The SMC user client's request and answer record: 80 bytes, host byte order
// for the multi-byte fields, natural alignment. Both sides of the SMC
// exchange (the client in monitor/ and an emulated controller) speak it.
struct SMCKeyInfoData {
    quint32 dataSize;
    quint32 dataType;
    quint8 dataAttributes;
};

struct SMCKeyData {
    quint32 key;
    // Version and power-limit fields that we never fill.
    quint8 unused[24];
    SMCKeyInfoData keyInfo;
    quint8 result;
    quint8 status;
    quint8 data8;
    quint32 data32;
    quint8 bytes[32];
};

static_assert(sizeof(SMCKeyInfoData) == 12);
static_assert(sizeof(SMCKeyData) == 80);
static_assert(offsetof(SMCKeyData, key) == 0);
static_assert(offsetof(SMCKeyData, keyInfo) + offsetof(SMCKeyInfoData, dataSize) == 28);
static_assert(offsetof(SMCKeyData, keyInfo) + offsetof(SMCKeyInfoData, dataType) == 32);
static_assert(offsetof(SMCKeyData, keyInfo) + offsetof(SMCKeyInfoData, dataAttributes) == 36);
static_assert(offsetof(SMCKeyData, result) == 40);
static_assert(offsetof(SMCKeyData, status) == 41);
static_assert(offsetof(SMCKeyData, data8) == 42);
static_assert(offsetof(SMCKeyData, data32) == 44);
static_assert(offsetof(SMCKeyData, bytes) == 48);

namespace Smc {

// The one struct method of the user client.
inline constexpr quint32 kKernelIndexSmc = 2;

// data8 commands.
inline constexpr quint8 kCmdReadBytes = 5;
inline constexpr quint8 kCmdReadIndex = 8;
inline constexpr quint8 kCmdReadKeyInfo = 9;

// Four ASCII characters, the first in the most significant byte.
constexpr quint32 fourCharCode(const char (&text)[5])
{
    return (quint32(quint8(text[0])) << 24) | (quint32(quint8(text[1])) << 16) | (quint32(quint8(text[2])) << 8) |
           quint32(quint8(text[3]));
}

inline constexpr quint32 kKeyCount = fourCharCode("#KEY");
inline constexpr quint32 kTypeSp78 = fourCharCode("sp78");
inline constexpr quint32 kTypeUi32 = fourCharCode("ui32");
inline constexpr quint32 kTypeFlt = fourCharCode("flt ");

static_assert(kKeyCount == 0x234B4559);
static_assert(kTypeSp78 == 0x73703738);
static_assert(kTypeUi32 == 0x75693332);

} // namespace Smc
